#pragma once
// AcceleratePlateCollider: a boost plate, a trigger volume on the road. Every wheel that
// enters gets a short forward push (a force fading from the wheel's maxForce to 0 over half
// a second, only while it is slower than its speed cap times speedTimes); the player's wheel
// also shows the boost effect. When a wheel starts its final acceleration, the plate that
// last boosted it presses it onto the road for half a second.
#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Tweens.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"

namespace engine {
class Animator;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class WheelControl;

class AcceleratePlateCollider : public engine::Behaviour {
public:
    // --- Shared by all plates -------------------------------------------------------------
    // A plate has put the boost effect on the player's wheel and no speed-up has finished
    // since: no plate shows another effect meanwhile.
    static inline bool _isAccelerating = false;
    // The one push-down of all plates; a new one kills the old one first.
    static inline engine::Tween _tweenerDown;
    // Seconds of both the forward push and the push-down.
    static constexpr float _downTime = 0.5f;

    // --- Per plate (set in the track piece) -------------------------------------------------
    float accelerateTime = 2.0f;  // seconds the player's boost effect plays before it stops
    float speedTimes = 2.0f;      // pushes only while velocity z < the wheel's _speedUp x this
    float endForce = 500.0f;      // final strength of the push-down (newtons)

    engine::Ref<WheelControl> _wheel;          // the wheel that entered most recently
    engine::Ref<engine::Rigidbody> _rigidbody; // its body
    engine::Tween _tweenerUp;                  // this plate's running forward push
    engine::Ref<engine::GameObject> _perfectEff;  // the boost effect this plate made

    void Accelerate();
    void InitFx();
    void SpeedUp();
    // REACH_END_ACCELERATE: the payload is the lane (runWayNumber) of the wheel that began
    // its final acceleration.
    void OnGetInEnd(const Payload& obj);
    // RACING_WHEEL_GAME_RESET: no effect, push or push-down is left.
    void OnClickRetry(const Payload& obj);

    // Puts the class-wide state back to a fresh start (the framework's test reset calls it).
    static void ResetClassState();

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void PushForward(float force);
    void StopPush();   // kills this plate's forward push without completing it
    void PushDown(float force);
    void StopFx();     // timer: tells the oldest waiting effect to stop
    void DestroyFx();  // timer: removes the current effect

    // Animators of effects waiting for their "stop", oldest first (every effect gets the
    // same delay, so the timers fire in this order).
    std::deque<engine::Ref<engine::Animator>> _stopQueue;
    bool _pushing = false;  // _tweenerUp runs and has not completed
    Subscription onReset_;  // RACING_WHEEL_GAME_RESET
    Subscription onReachEnd_;  // REACH_END_ACCELERATE
};

}  // namespace game
