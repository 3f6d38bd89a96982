/*
 * Tips a board over in a coroutine that a collision starts. Each frame the routine first checks
 * the lean, then either raises the drag and ends or turns the body by one more step.
 */
#include "game/track/DontFall.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/RacingWheelModel.h"
#include "game/track/TrackTrace.h"
#include "game/wheels/WheelControl.h"

namespace game {

void DontFall::Start() {
    _rigidboy = GetComponent<engine::Rigidbody>();
    // The first child acts as a marker for the centre of mass; without a body or a child the
    // engine's own value stays.
    if (_rigidboy && transform().childCount() > 0) _rigidboy->centerOfMass = transform().GetChild(0)->localPosition();
}

void DontFall::OnCollisionEnter(engine::Collision& collision) {
    StartCoroutine(Rotates(collision.gameObject().GetComponentInParent<WheelControl>()));
}

engine::Routine DontFall::Rotates(engine::Ref<WheelControl> toucher) {
    // Computed once, from the frame time at the touch. With a frame of 0.02 s and a wheelRotate of
    // 5 the step is 20 x 0.02 x 5 = 2 degrees.
    const float degrees = 20.0f * engine::Time::deltaTime() * RacingWheelModel::inst().wheelRotate;
    const glm::quat step = glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f));
    for (;;) {
        // Euler angles read in [0, 360): a board leaning back a little reads just below 360.
        if (transform().eulerAngles().x >= kStopAngle) {
            if (_rigidboy) _rigidboy->angularDrag = kDampedDrag;
            TrackTrace("DontFall", "damped", toucher.get(), {{"angle", transform().eulerAngles().x}});
            co_return;
        }
        // Multiplying the step on the right turns the board about its own x axis; on the left it
        // would turn about the world's.
        if (_rigidboy) _rigidboy->MoveRotation(_rigidboy->rotation() * step);
        co_await engine::NextFrame();
    }
}

}  // namespace game
