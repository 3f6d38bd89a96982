#include "game/settings/UILoginBar.h"

#include "engine/storage/Prefs.h"
#include "engine/ui/Controller.h"
#include "game/framework/CharModel.h"
#include "game/framework/Listener.h"
#include "game/framework/WindowManager.h"
#include "game/services/GameAnalytics.h"
#include "game/services/ThirdSDK.h"
#include "game/ui/TypedComponent.h"

namespace game {

UILoginBar::UILoginBar() = default;

UILoginBar::~UILoginBar() { Unbind(); }

std::unique_ptr<UILoginBar> UILoginBar::CreateInstance() { return CreateTypedInstance<UILoginBar>(); }

void UILoginBar::ConstructFromResource() {
    UILoginBarBase::ConstructFromResource();
    sdkSubscription_ =
        ThirdSDK::inst().Subscribe(SdkEventKind::SignInState, [this](const SdkEvent&) { OnSignInStateChange(); });
    CharModel::inst().AddListener(CharEvent::LOGIN_RWD_UPDATE, Listener::Of(this, &UILoginBar::RefreshState));
    clickId_ = onClick.Add([this] { OnClick(); });
    bound_ = true;
    RefreshState();
}

void UILoginBar::Dispose() {
    Unbind();
    UILoginBarBase::Dispose();
}

void UILoginBar::Unbind() {
    if (!bound_) return;
    bound_ = false;
    // The services may have been reset (a new session) before the bar goes.
    if (ThirdSDK* sdk = ThirdSDK::existing()) sdk->Unsubscribe(sdkSubscription_);
    if (CharModel* profile = CharModel::existing()) {
        profile->RemoveListener(CharEvent::LOGIN_RWD_UPDATE, Listener::Of(this, &UILoginBar::RefreshState));
    }
    onClick.Remove(clickId_);
}

void UILoginBar::RefreshState() {
    if (!ctrlState) return;
    int page = STATE_LOGIN;
    if (ThirdSDK::inst().isSignedIn()) {
        page = STATE_LOGOUT;
    } else if (CharModel::inst().isLoginRwded()) {
        page = STATE_LOGIN_NOREWARD;
    }
    ctrlState->SetSelectedIndex(page);
}

void UILoginBar::OnClick() {
    // The platform's sign-in is under way (a second tap on the sign-in window's button lands
    // here): wait for its answer rather than ask again.
    if (ThirdSDK::inst().isSigningIn()) return;
    if (ctrlState && ctrlState->selectedIndex() == STATE_LOGOUT) {
        ThirdSDK::inst().SignOut();
        return;
    }
    // The sign-in window asks the platform's service; its answer comes back here.
    WindowManager::Open(WindowId::SIGN_IN);
}

void UILoginBar::OnSignInStateChange() {
    RefreshState();
    CharModel& profile = CharModel::inst();
    if (!ThirdSDK::inst().isSignedIn() || profile.isLoginRwded()) return;
    {
        // The coins and the mark that they were given are stored together: a game killed in
        // between would otherwise keep the coins and pay them again at the next sign-in.
        engine::PrefsBatch payment;
        profile.AddGold(REWARD_COIN);
        profile.SaveLoginRwded(true);
    }
    GameAnalytics::inst().SendObtainGoldEvent(ObtainType::OT_THIRD_LOGIN, REWARD_COIN, 1);
    WindowManager::Open(WindowId::COIN_MOVE);
    GameAnalytics::inst().SendLoginEvent();
}

}  // namespace game
