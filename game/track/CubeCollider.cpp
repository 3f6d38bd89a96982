/*
 * Switches a block between flat and tilted by the size state of the wheel touching it.
 * OnCollisionEnter records the wheel and may flatten the block; OnCollisionStay reads that record
 * and may tilt it. _onChange tells which pose holds, so contacts don't repeat a switch already
 * made.
 */
#include "game/track/CubeCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "game/framework/Callback.h"
#include "game/framework/Message.h"
#include "game/track/TrackTrace.h"
#include "game/wheels/WheelControl.h"

namespace game {
namespace {

constexpr glm::vec3 kTiltEuler{60.0f, 0.0f, 0.0f};      // degrees, world
constexpr glm::vec3 kTiltPosition{0.0f, 0.02f, -0.4f};  // metres, local

}  // namespace

void CubeCollider::Awake() {
    onReset_ = Message::Subscribe(MsgType::RACING_WHEEL_GAME_RESET, Listener::Of(this, &CubeCollider::OnClickRetry));
}

void CubeCollider::OnCollisionEnter(engine::Collision& collision) {
    // Only a wheel on the touching object itself counts (a wheel's child colliders do not).
    _wheel = collision.gameObject().GetComponent<WheelControl>();
    if (_onChange && _wheel && _wheel->_wheelState == WheelState::MIN) LayFlat();
}

void CubeCollider::OnCollisionStay(engine::Collision& /*collision*/) {
    // Checked for as long as contact lasts, so a wheel that grows while already touching still
    // tips the block.
    if (!_onChange && _wheel && _wheel->_wheelState == WheelState::MAX) Tilt();
}

void CubeCollider::LayFlat() {
    transform().SetEulerAngles(glm::vec3(0.0f));
    transform().SetLocalPosition(glm::vec3(0.0f));
    _onChange = false;
    TrackTrace("CubeCollider", "flat", _wheel.get());
}

void CubeCollider::Tilt() {
    transform().SetEulerAngles(kTiltEuler);
    transform().SetLocalPosition(kTiltPosition);
    _onChange = true;
    TrackTrace("CubeCollider", "tilt", _wheel.get());
}

void CubeCollider::OnClickRetry(const Payload& /*obj*/) {
    // Cleared first, so LayFlat traces the reset without a wheel.
    _wheel = nullptr;
    LayFlat();
}

}  // namespace game
