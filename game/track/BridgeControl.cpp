/*
 * Announces the bridge to the race controller when the piece starts and destroys the piece's
 * object on reset.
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
    onReset_ = Message::Subscribe(MsgType::RACING_WHEEL_GAME_RESET, Listener::Of(this, &BridgeControl::Reset3));
    // Without a race controller the piece goes unannounced but still answers the reset.
    if (GameControl* control = GameControl::inst()) control->SetBridge();
    TrackTrace("BridgeControl", "bridge", nullptr, {{"x", transform().position().x}, {"z", transform().position().z}});
}

void BridgeControl::Reset3(const Payload& /*obj*/) {
    // Traced before the destroy, while the position can still be read.
    TrackTrace("BridgeControl", "remove", nullptr, {{"x", transform().position().x}, {"z", transform().position().z}});
    engine::Object::Destroy(&gameObject());
}

}  // namespace game
