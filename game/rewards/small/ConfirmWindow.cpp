/*
 * Shows a text with one confirm button. Open passes the text as payload and sets the callback on
 * the window it gets back; a tap leads to Confirm, which runs the callback and then closes the
 * window.
 */
#include "game/rewards/small/ConfirmWindow.h"

#include <utility>

#include "engine/ui/GTextField.h"
#include "game/framework/WindowManager.h"
#include "game/ui/generated/UIBtnCommon.h"
#include "game/ui/generated/UIConfirmWindow.h"

namespace game {

ConfirmWindow::ConfirmWindow(const std::vector<Payload>& values) {
    useModal = true;
    if (!values.empty()) ubbContent_ = std::string(values[0].Text());
}

ConfirmWindow* ConfirmWindow::Open(std::string ubbContent, ConfirmCallback confirmCallback) {
    auto* window = dynamic_cast<ConfirmWindow*>(WindowManager::Open(WindowId::CONFIRM, {Payload(std::move(ubbContent))}));
    if (window) window->SetConfirmCallback(std::move(confirmCallback));
    return window;
}

void ConfirmWindow::OnInit() {
    WindowExtend::OnInit();
    view_ = dynamic_cast<UIConfirmWindow*>(contentPane());
    if (!view_) return;
    if (view_->txtContent) view_->txtContent->SetText(ubbContent_);
    if (view_->btnConfirm) view_->btnConfirm->onClick.Add([this] { Confirm(); });
}

void ConfirmWindow::Confirm() {
    // Set before the callback runs, so a second tap or a nested call cannot run it again.
    if (confirmed_) return;
    confirmed_ = true;
    // The callback may open windows or even close this one: hold on to it and to the
    // window's liveness rather than to members.
    ConfirmCallback callback = std::move(confirmCallback_);
    engine::ui::UIRef<WindowExtend> self(this);
    if (callback) callback();
    // The callback may have destroyed the window or begun closing it, so Close is called only if
    // neither has happened.
    if (WindowExtend* window = self.get(); window && !WindowManager::IsClosing(WindowId::CONFIRM)) window->Close();
}

}  // namespace game
