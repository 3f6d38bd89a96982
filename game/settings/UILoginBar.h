#pragma once
// UILoginBar: the settings window's sign-in bar ("LoginBar" of the package "Lobby"). Its
// page shows whether the player is signed in to the social network and whether the
// one-time sign-in reward is still to be had; a click signs out, or opens the sign-in window.
// The first sign-in of an installation pays REWARD_COIN coins.
#include <memory>

#include "game/ui/generated/UILoginBarBase.h"

namespace game {

class UILoginBar : public UILoginBarBase {
public:
    // Pages of ctrlState.
    static constexpr int STATE_LOGIN = 0;           // signed out, reward still to be had
    static constexpr int STATE_LOGIN_NOREWARD = 1;  // signed out, reward already given
    static constexpr int STATE_LOGOUT = 2;          // signed in
    static constexpr int REWARD_COIN = 100;

    UILoginBar();
    ~UILoginBar() override;

    static std::unique_ptr<UILoginBar> CreateInstance();
    // Binds the fields, then listens to the sign-in state and the profile's reward flag and
    // binds its own click.
    void ConstructFromResource() override;
    void Dispose() override;

    // Sets the page from the sign-in state and the profile's reward flag.
    void RefreshState();

private:
    void OnClick();
    void OnSignInStateChange();
    void Unbind();

    int sdkSubscription_ = 0;  // ThirdSDK subscription id; 0: none
    int clickId_ = 0;
    bool bound_ = false;
};

}  // namespace game
