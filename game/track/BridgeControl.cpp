/*
 * Announces the bridge to the race controller when the piece starts, then waits for the reset
 * message and destroys the whole piece.
 */
#include "game/track/BridgeControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/framework/Callback.h"
#include "game/framework/Message.h"
#include "game/race/GameControl.h"
#include "game/track/TrackTrace.h"

namespace game {

void BridgeControl::Start() {
    Message::AddListener(MsgType::RACING_WHEEL_GAME_RESET, Listener::Of(this, &BridgeControl::Reset3));
    _subscribed = true;
    // Without a controller the announcement is skipped, but the piece still answers a reset.
    if (GameControl* control = GameControl::inst()) control->SetBridge();
    TrackTrace("BridgeControl", "bridge", nullptr, {{"x", transform().position().x}, {"z", transform().position().z}});
}

void BridgeControl::OnDestroy() {
    if (!_subscribed) return;
    Message::RemoveListener(MsgType::RACING_WHEEL_GAME_RESET, Listener::Of(this, &BridgeControl::Reset3));
    _subscribed = false;
}

void BridgeControl::Reset3(const Payload& /*obj*/) {
    TrackTrace("BridgeControl", "remove", nullptr, {{"x", transform().position().x}, {"z", transform().position().z}});
    // Destroying the object also brings OnDestroy, which drops the listener, so a removed piece
    // cannot answer the next reset.
    engine::Object::Destroy(&gameObject());
}

}  // namespace game
