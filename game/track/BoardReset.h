#pragma once
// BoardReset: a loose board that goes back to where it was built (local position and
// scale, world rotation) when the race is reset.
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"

namespace engine {
class Rigidbody;
}

namespace game {

class BoardReset : public engine::Behaviour {
public:
    // It only answers the reset message: the frame loop and the physics step need not call
    // it (a resting loose board would otherwise get every contact of every step delivered).
    BoardReset() : Behaviour(FrameCallbacks::Unused, ContactCallbacks::Unused) {}

    glm::vec3 pos{0.0f};     // local position at creation (m)
    glm::vec3 scale{1.0f};   // local scale at creation
    glm::vec3 rotate{0.0f};  // world Euler angles at creation (degrees)
    engine::Ref<engine::Rigidbody> rigidbody;

    // RACING_WHEEL_GAME_RESET: the body sleeps, the pose is restored, the body wakes.
    void OnClickRetry(const Payload& obj);

    void Awake() override;

private:
    Subscription onReset_;  // RACING_WHEEL_GAME_RESET
};

}  // namespace game
