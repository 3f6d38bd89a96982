/*
 * Sets up the lobby when its frame is built and then reacts to messages. The ad check runs at once
 * or waits for the start-up message, state messages pick the page of ctrlState, and back presses
 * are timed to decide on quitting. The subscriptions are members, released in Dispose before the
 * base.
 */
#include "game/rewards/small/UIGameLobbyFrame.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Quality.h"
#include "engine/ui/Controller.h"
#include "game/framework/Message.h"
#include "game/framework/startup/GlobalData.h"
#include "game/services/NotificationCenter.h"
#include "game/services/ads/AdLabor.h"
#include "game/ui/TypedComponent.h"

namespace game {

std::unique_ptr<UIGameLobbyFrame> UIGameLobbyFrame::CreateInstance() { return CreateTypedInstance<UIGameLobbyFrame>(); }

void UIGameLobbyFrame::ConstructFromResource() {
    UIGameLobbyFrameBase::ConstructFromResource();
    engine::Quality::SetTargetFrameRate(GlobalData::FRAME_RATE);
    // The ad layer needs the remote configuration, which the SDK start-up has read once
    // THIRD_DEPENDENCES_OVER went out.
    if (NotificationCenter::thirdDependencesOver) {
        AdLabor::OnAppStartCheck();
    } else {
        onDependencesOver_ =
            Message::Subscribe(MsgType::THIRD_DEPENDENCES_OVER, Listener::Of(this, &UIGameLobbyFrame::OnDependencesOver));
    }
    if (ctrlState) ctrlState->SetSelectedIndex(kLobbyType);
    onChangeState_ = Message::Subscribe(MsgType::LB_CHANGE_STATE, Listener::Of(this, &UIGameLobbyFrame::OnChangeState));
    onBackMenu_ = Message::Subscribe(MsgType::BACK_MENU_CLICK, Listener::Of(this, &UIGameLobbyFrame::OnBackMenu));
}

void UIGameLobbyFrame::Dispose() {
    onDependencesOver_.Reset();
    onChangeState_.Reset();
    onBackMenu_.Reset();
    UIGameLobbyFrameBase::Dispose();
}

void UIGameLobbyFrame::OnDependencesOver() {
    // One-shot: the subscription goes first, so a repeated message cannot run the ad check again.
    onDependencesOver_.Reset();
    AdLabor::OnAppStartCheck();
}

void UIGameLobbyFrame::OnChangeState(const Payload& state) {
    if (ctrlState) ctrlState->SetSelectedIndex(static_cast<int>(state.Int()));
}

void UIGameLobbyFrame::OnBackMenu() {
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // Presses at 10.0 and 10.2 are 0.2 apart and quit; at 10.0 and 10.5 they do not, but the
    // second then counts as the first of a new pair.
    const bool second = lastBackPress_ >= 0.0 && now - lastBackPress_ < CLOSE_IVT;
    lastBackPress_ = now;
    if (!second) return;
    if (engine::Engine* engine = engine::Engine::Current()) engine->QueueQuit();
}

}  // namespace game
