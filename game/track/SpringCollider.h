#pragma once
// SpringCollider: a spring trigger on the road. Every wheel that enters is thrown up once
// and the spring opens; when that wheel's lane starts its final acceleration, the spring
// presses it onto the road for half a second.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Tweens.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

namespace game {

class WheelControl;

class SpringCollider : public engine::Behaviour {
public:
    static constexpr float _downTime = 0.5f;  // seconds of the push-down

    // --- Per piece (set in the track piece) ------------------------------------------------
    float springForce = 5000.0f;  // upward force on entry, for one physics step (N)
    float endForce = 500.0f;      // final strength of the push-down (N)

    engine::Tween _downTweener;                 // the running push-down
    engine::Ref<WheelControl> _wheel;           // the wheel that entered most recently
    engine::Ref<engine::Rigidbody> _rigidbody;  // its body
    engine::Ref<engine::Animator> _anim;        // the spring's animator ("Idle", "Open")

    // REACH_END_ACCELERATE: the payload is the lane that began its final acceleration.
    void OnGetInEnd(const Payload& obj);
    // RACING_WHEEL_GAME_RESET: the spring closes and any push-down stops.
    void OnClickRetry(const Payload& obj);

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void PushDown(float force);
    Subscription onReachEnd_;  // REACH_END_ACCELERATE
    Subscription onReset_;  // RACING_WHEEL_GAME_RESET
};

}  // namespace game
