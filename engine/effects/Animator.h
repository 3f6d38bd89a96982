#pragma once
// Animator: plays the states of an AnimatorController on its object and the objects below
// it. Each frame (after Update, on scaled time) it advances the current state's clip, takes
// the first transition whose conditions hold, and writes the clip's tracks: local
// position, scale and Euler angles, colour (into the ColorTarget on the track's object)
// and the active flag. Transitions switch at once, without blending.
//   animator->SetBool("stop", true);   // data: {"from": "Play", "to": "FadeOut", "when": {"stop": true}}
// Template fields: {"type": "Animator", "controller": "Animators/PerfectWheelEff", "speed": 1}
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/effects/AnimatorController.h"

namespace engine {

class Animator : public Behaviour {
public:
    float speed = 1.0f;  // multiplies the time of every state

    // Called with the state's name when a state is left (by a transition or by Play).
    std::function<void(const std::string& state)> onStateExit;
    // Called once when a non-looping state's clip reaches its end.
    std::function<void(const std::string& state)> onClipEnd;

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Sets the controller, its parameters to their defaults, and enters its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Unknown parameter names log a warning and change nothing (GetBool returns false).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Enters `state` from its start (the current one is left); unknown names log a warning.
    void Play(std::string_view state);

    // The current state's name ("" without a controller).
    const std::string& currentStateName() const;
    // Seconds into the current state (speeds applied).
    float stateTime() const { return time_; }

    // Advances by `dt` seconds, takes a transition if one holds, and writes the tracks.
    void Advance(float dt);

    void LateUpdate() override;

private:
    void Enter(const AnimatorState& state);
    const AnimatorTransition* FindTransition() const;
    void Apply();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<std::pair<std::string, bool>> params_;
    const AnimatorState* state_ = nullptr;
    std::vector<Ref<GameObject>> targets_;  // per track of the current state
    float time_ = 0.0f;
    bool endNotified_ = false;
};

}  // namespace engine
