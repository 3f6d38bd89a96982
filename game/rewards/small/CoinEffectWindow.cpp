/*
 * Plays the coin flight and its sound once the window is shown, and closes the window when the
 * animation ends.
 */
#include "game/rewards/small/CoinEffectWindow.h"

#include "engine/ui/Transition.h"
#include "game/framework/WindowManager.h"
#include "game/framework/sound/SoundTool.h"
#include "game/framework/startup/GameAssets.h"
#include "game/ui/generated/UICoinIconFrame.h"
#include "game/ui/generated/UICoinMoveFrame.h"

namespace game {

CoinEffectWindow::CoinEffectWindow() { fitType = FitScreen::FullScreen; }

void CoinEffectWindow::OnInit() {
    WindowExtend::OnInit();
    view_ = dynamic_cast<UICoinMoveFrame*>(contentPane());
}

void CoinEffectWindow::OnShown() {
    WindowExtend::OnShown();
    engine::ui::Transition* anim = view_ ? view_->coin_anim : nullptr;
    if (!anim) {
        // Nothing to fly: do not leave an invisible full-screen window behind.
        Close();
        return;
    }
    // The end point is set before Play so that this flight already heads for it.
    if (view_->endpos) anim->SetValue("setPos", view_->endpos->x(), view_->endpos->y());
    // Closes by window id, so the callback holds no pointer to a window that may be gone.
    anim->Play([] { WindowManager::Close(WindowId::COIN_MOVE); });
    SoundTool::inst().PlaySound(GameAssets::inst().coinMoveSoundId);
}

}  // namespace game
