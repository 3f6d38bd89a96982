/*
 * Shows an optional text and ties the window's life to its transition, which starts in OnShown and
 * closes the window at its end.
 */
#include "game/rewards/small/UseTipEffectWindow.h"

#include "engine/ui/GTextField.h"
#include "engine/ui/Transition.h"
#include "game/framework/WindowManager.h"
#include "game/ui/generated/UIUseTipEffectFrame.h"

namespace game {

UseTipEffectWindow::UseTipEffectWindow(const std::vector<Payload>& values) {
    fitType = FitScreen::FullScreen;
    if (!values.empty()) notice_ = std::string(values[0].Text());
}

void UseTipEffectWindow::OnInit() {
    WindowExtend::OnInit();
    view_ = dynamic_cast<UIUseTipEffectFrame*>(contentPane());
    if (view_ && view_->txtContent && !notice_.empty()) view_->txtContent->SetText(notice_);
}

void UseTipEffectWindow::OnShown() {
    WindowExtend::OnShown();
    engine::ui::Transition* fade = view_ ? view_->t0 : nullptr;
    if (!fade) {
        // Nothing would ever end it: do not leave a full-screen window behind.
        Close();
        return;
    }
    // The callback captures nothing and closes by window id, so it holds no pointer to a window
    // that may be gone by then.
    fade->Play([] { WindowManager::Close(WindowId::USE_TIP_EFFECT); });
}

}  // namespace game
