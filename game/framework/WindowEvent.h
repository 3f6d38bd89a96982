#pragma once
// WindowEvent: a window's list of handlers for one moment of its life (opened, closed).
// Fire calls the handlers present when it began, so a handler may clear the list or add
// to it while it runs.
#include <functional>
#include <utility>
#include <vector>

namespace game {

class WindowEvent {
public:
    using Handler = std::function<void()>;

    void Add(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
    }
    void Clear() { handlers_.clear(); }
    bool isEmpty() const { return handlers_.empty(); }
    std::size_t size() const { return handlers_.size(); }

    void Fire() {
        if (handlers_.empty()) return;
        std::vector<Handler> snapshot = handlers_;
        for (Handler& h : snapshot) h();
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace game
