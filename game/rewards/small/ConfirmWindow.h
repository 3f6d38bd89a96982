#pragma once
// ConfirmWindow: the one-button notice (CONFIRM, modal): "txtContent" shows a rich text and
// "btnConfirm" calls the confirm callback, then closes. The frame's close button closes
// without calling it.
//
// Open it with ConfirmWindow::Open (or Game::ShowConfirmWindow), which hands the window an
// owning callback; WindowManager::Open(WindowId::CONFIRM, {text}) opens one without.
#include <functional>
#include <string>
#include <vector>

#include "game/framework/Payload.h"
#include "game/framework/WindowExtend.h"

namespace game {

class UIConfirmWindow;

class ConfirmWindow : public WindowExtend {
public:
    using ConfirmCallback = std::function<void()>;

    // values: {ubbContent (text)}.
    explicit ConfirmWindow(const std::vector<Payload>& values);

    // Opens CONFIRM with `ubbContent`; `confirmCallback` runs once when the player taps
    // the button, before the window closes. Returns the window, or null when the manager
    // refused (one is still opening or closing; logged): the callback is dropped then.
    static ConfirmWindow* Open(std::string ubbContent, ConfirmCallback confirmCallback = {});

    void SetConfirmCallback(ConfirmCallback confirmCallback) { confirmCallback_ = std::move(confirmCallback); }
    const std::string& ubbContent() const { return ubbContent_; }
    UIConfirmWindow* view() const { return view_; }

    // What "btnConfirm" does: the callback (once), then close.
    void Confirm();

protected:
    void OnInit() override;

private:
    std::string ubbContent_;
    ConfirmCallback confirmCallback_;
    UIConfirmWindow* view_ = nullptr;
    bool confirmed_ = false;
};

}  // namespace game
