#pragma once
// SignInWindow: the sign-in screen (SIGN_IN, modal, no arguments) the settings window's
// login bar opens. "txtContent" explains what signing in gives: the designed text with the
// sign-in coins while they are still to be had, GameText::SIGN_IN_NO_REWARD once they were
// given. "btnSignIn" asks the platform's sign-in service (ThirdSDK::SignIn) once and closes
// the window; the login bar hears the answer and pays the coins. The frame's close button
// closes without signing in.
#include "game/framework/WindowExtend.h"

namespace game {

class UISignInFrame;

class SignInWindow : public WindowExtend {
public:
    SignInWindow();

    UISignInFrame* view() const { return view_; }

    // What "btnSignIn" does: one sign-in request, then close.
    void SignIn();

protected:
    void OnInit() override;

private:
    UISignInFrame* view_ = nullptr;
    bool asked_ = false;
};

}  // namespace game
