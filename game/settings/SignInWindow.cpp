/*
 * Sets up the sign-in prompt and turns its button into a single request to ThirdSDK, after which
 * the window closes without waiting for the result.
 */
#include "game/settings/SignInWindow.h"

#include "engine/ui/GTextField.h"
#include "game/framework/CharModel.h"
#include "game/framework/WindowManager.h"
#include "game/framework/text/GameText.h"
#include "game/services/ThirdSDK.h"
#include "game/ui/generated/UIBtnCommon.h"
#include "game/ui/generated/UISignInFrame.h"

namespace game {

SignInWindow::SignInWindow() { useModal = true; }

void SignInWindow::OnInit() {
    WindowExtend::OnInit();
    view_ = dynamic_cast<UISignInFrame*>(contentPane());
    if (!view_) return;
    // The designed text promises the sign-in coins; do not promise them twice.
    if (view_->txtContent && CharModel::inst().isLoginRwded()) view_->txtContent->SetText(GameText::SIGN_IN_NO_REWARD());
    if (view_->btnSignIn) view_->btnSignIn->onClick.Add([this] { SignIn(); });
}

void SignInWindow::SignIn() {
    // Set before the request goes out, so a call that comes in while SignIn is still running is
    // turned away too.
    if (asked_) return;
    asked_ = true;
    ThirdSDK::inst().SignIn();
    // The window may already be closing when the request returns; a second Close is avoided.
    if (!WindowManager::IsClosing(WindowId::SIGN_IN)) Close();
}

}  // namespace game
