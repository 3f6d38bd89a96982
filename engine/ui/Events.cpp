#include "engine/ui/Events.h"

#include <algorithm>

#include "engine/ui/GObject.h"

namespace engine::ui {

int EventListener::Add(EventCallback callback) {
    int id = nextId_++;
    entries_.push_back({id, std::move(callback)});
    return id;
}

int EventListener::Add(EventCallback0 callback) {
    return Add(EventCallback([cb = std::move(callback)](EventContext&) { cb(); }));
}

int EventListener::Set(EventCallback callback) {
    Clear();
    return Add(std::move(callback));
}

int EventListener::Set(EventCallback0 callback) {
    Clear();
    return Add(std::move(callback));
}

void EventListener::Remove(int id) {
    for (auto& e : entries_) {
        if (e.id != id) continue;
        if (depth_ > 0) {
            e.id = 0;  // keep the slot (the running callback may be this one); compact later
            removed_ = true;
        } else {
            std::erase_if(entries_, [id](const Entry& x) { return x.id == id; });
        }
        return;
    }
}

void EventListener::Clear() {
    if (depth_ > 0) {
        for (auto& e : entries_) e.id = 0;
        removed_ = true;
    } else {
        entries_.clear();
    }
}

bool EventListener::isEmpty() const {
    return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != 0; });
}

void EventListener::Call(EventContext& context, const std::weak_ptr<void>& alive) {
    DispatchScope scope;
    ++depth_;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].id == 0) continue;
        // A copy, so that a handler clearing the list cannot destroy the closure it runs in.
        EventCallback callback = entries_[i].callback;
        callback(context);
        if (alive.expired()) return;  // the owner (and this list) is gone: touch nothing
    }
    if (--depth_ == 0 && removed_) {
        std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
        removed_ = false;
    }
}

namespace {
int g_scopeDepth = 0;
std::vector<std::unique_ptr<GObject>>& Parked() {
    static std::vector<std::unique_ptr<GObject>> parked;
    return parked;
}
}  // namespace

DispatchScope::DispatchScope() { ++g_scopeDepth; }

DispatchScope::~DispatchScope() {
    if (--g_scopeDepth > 0) return;
    // Freeing may dispose more objects (children's destructors do not dispatch), so drain.
    auto& parked = Parked();
    while (!parked.empty()) {
        std::vector<std::unique_ptr<GObject>> batch;
        batch.swap(parked);
        batch.clear();
    }
}

bool DispatchScope::active() { return g_scopeDepth > 0; }

void DispatchScope::Release(std::unique_ptr<GObject> object) {
    if (!object) return;
    if (g_scopeDepth > 0) Parked().push_back(std::move(object));
}

}  // namespace engine::ui
