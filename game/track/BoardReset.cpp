/*
 * Records the board's pose once in Awake and writes it back on each race reset.
 */
#include "game/track/BoardReset.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/framework/Callback.h"
#include "game/framework/Message.h"
#include "game/track/TrackTrace.h"

namespace game {

void BoardReset::Awake() {
    onReset_ = Message::Subscribe(MsgType::RACING_WHEEL_GAME_RESET, Listener::Of(this, &BoardReset::OnClickRetry));
    pos = transform().localPosition();
    scale = transform().localScale();
    rotate = transform().eulerAngles();
    rigidbody = GetComponent<engine::Rigidbody>();
}

void BoardReset::OnClickRetry(const Payload& /*obj*/) {
    // The body wakes only after position, scale and rotation are all back, so it resumes from the
    // full starting pose; a board without a body is still restored.
    if (rigidbody) rigidbody->Sleep();
    transform().SetLocalPosition(pos);
    transform().SetLocalScale(scale);
    transform().SetEulerAngles(rotate);
    if (rigidbody) rigidbody->WakeUp();
    TrackTrace("BoardReset", "reset", nullptr);
}

}  // namespace game
