#pragma once
// SandCollider: a sand trigger on the road. A wheel in the sand is kicked down once and
// braked (its drag raised by a factor that depends on its size) until it leaves; a spray
// follows it. Off the line x = 0 the sand is invisible but brakes all the same.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"
#include "game/wheels/WheelControl.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class SandCollider : public engine::Behaviour {
public:
    // --- Per piece (set in the track piece) ------------------------------------------------
    float dragMin = 3.0f;  // drag factor (x the model's wheelDrag) for a small wheel
    float dragMax = 2.0f;  // drag factor for an enlarged wheel
    int _downForce = 5;    // downward impulse on entry (N s)

    engine::Ref<WheelControl> _wheel;           // the wheel that entered most recently
    engine::Ref<engine::Rigidbody> _rigidbody;  // its body
    WheelState _wheelState = WheelState::MIN;   // its size state, last read
    engine::Ref<engine::GameObject> _sandFx;    // the spray, from the first entry on

    // Sets how the sand looks: hidden off the line x = 0, else tiled along the piece.
    void InitView();
    // Body drag = wheelDrag x dragMin (small wheel) or x dragMax (enlarged wheel).
    void SlowDown();
    // Shows the spray, creating it on the first entry.
    void ShowFx();
    // REACH_END_ACCELERATE (any lane) and RACING_WHEEL_GAME_RESET: the spray goes.
    void OnGetInEnd(const Payload& obj);
    void OnClickRetry(const Payload& obj);

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void MoveFx();
    void SetFxVisible(bool visible);
    void DestroyFx();
    Subscription onReachEnd_;  // REACH_END_ACCELERATE
    Subscription onReset_;  // RACING_WHEEL_GAME_RESET
};

}  // namespace game
