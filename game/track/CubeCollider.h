#pragma once
// CubeCollider: a solid block on the road that an enlarged wheel tips into a ramp (tilted
// 60 degrees about x) and a small wheel lays flat again when it runs onto the ramp.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"

namespace game {

class WheelControl;

class CubeCollider : public engine::Behaviour {
public:
    engine::Ref<WheelControl> _wheel;  // the wheel of the last collision (null for other objects)
    bool _onChange = false;            // the block is tilted

    // Flat: world rotation none, local position zero. Tilted: world Euler (60, 0, 0), local
    // position (0, 0.02, -0.4).
    void LayFlat();
    void Tilt();
    // RACING_WHEEL_GAME_RESET: flat, nothing recorded.
    void OnClickRetry(const Payload& obj);

    void Awake() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionStay(engine::Collision& collision) override;

private:
    Subscription onReset_;  // RACING_WHEEL_GAME_RESET
};

}  // namespace game
