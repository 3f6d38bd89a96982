#pragma once
// DontFall: a board on a rigid body that tips over once something touches it: it turns
// about its own x axis until it leans 78 degrees or more, then is damped heavily.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

class WheelControl;

class DontFall : public engine::Behaviour {
public:
    static constexpr float kStopAngle = 78.0f;     // world Euler x (degrees) where turning ends
    static constexpr float kDampedDrag = 500.0f;   // angular drag once it has tipped

    engine::Ref<engine::Rigidbody> _rigidboy;  // its own body

    // The turning routine: a fixed step of 20 x frame time x the model's wheelRotate
    // degrees per frame, until the board leans kStopAngle or more. `toucher` is the wheel
    // whose touch started it, if any (named in the trace only).
    engine::Routine Rotates(engine::Ref<WheelControl> toucher = {});

    void Start() override;
    void OnCollisionEnter(engine::Collision& collision) override;
};

}  // namespace game
