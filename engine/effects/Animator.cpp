/*
 * Drives one state of a shared controller at a time. LateUpdate feeds the frame time to Advance,
 * which moves the clock, reports the end of the clip, enters another state if a transition holds,
 * and has Apply write the tracks. Parameters set through SetBool have their effect at the next
 * Advance. state_ points into controller_, so the two must be changed together.
 */
#include "engine/effects/Animator.h"

#include <cmath>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/ColorTarget.h"

namespace engine {
namespace {
const std::string kNoState;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // Cleared first: it points into the old controller, and with it null Enter does not report an
    // exit.
    state_ = nullptr;
    targets_.clear();
    params_.clear();
    if (!controller_) return;
    // A copy, so animators sharing the controller switch their own values.
    params_ = controller_->parameters;
    Enter(*controller_->FindState(controller_->defaultState));
}

void Animator::SetBool(std::string_view name, bool value) {
    for (auto& [n, v] : params_) {
        if (n == name) {
            v = value;
            return;
        }
    }
    Log::Warnf("Animator on \"{}\": no parameter \"{}\"{}", attached() ? gameObject().name() : std::string(), name,
               controller_ ? " in " + controller_->path : std::string(" (no controller)"));
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& [n, v] : params_) {
        if (n == name) return v;
    }
    return false;
}

void Animator::Play(std::string_view state) {
    const AnimatorState* s = controller_ ? controller_->FindState(state) : nullptr;
    if (!s) {
        Log::Warnf("Animator on \"{}\": no state \"{}\"", attached() ? gameObject().name() : std::string(), state);
        return;
    }
    Enter(*s);
    Apply();
}

const std::string& Animator::currentStateName() const { return state_ ? state_->name : kNoState; }

void Animator::Enter(const AnimatorState& state) {
    if (state_ && onStateExit) {
        const std::string left = state_->name;  // the callback may change the animator
        // Already the new state while the callback runs; it is set again below, so this state wins
        // over one the callback may have played.
        state_ = &state;
        onStateExit(left);
    }
    state_ = &state;
    time_ = 0.0f;
    endNotified_ = false;
    targets_.clear();  // found again when first written (the animator may not be attached yet)
}

const AnimatorTransition* Animator::FindTransition() const {
    for (const AnimatorTransition& t : controller_->transitions) {
        if (t.from != "*" && t.from != state_->name) continue;
        if (t.to == state_->name) continue;  // no transition into the state already playing
        // time_ is not wrapped for loops, so an exitTime of 2.5 on a looping state of length 2
        // waits until 5 seconds. A negative exitTime means no wait.
        if (t.exitTime >= 0.0f && time_ < t.exitTime * state_->length) continue;
        bool holds = true;
        for (const AnimatorCondition& c : t.conditions) holds = holds && GetBool(c.parameter) == c.value;
        if (holds) return &t;
    }
    return nullptr;
}

void Animator::Advance(float dt) {
    if (!state_) return;
    time_ += dt * speed * state_->speed;
    if (!state_->loop && !endNotified_ && time_ >= state_->length) {
        // Set before the callback, since a Play in there enters a state and resets the flag.
        endNotified_ = true;
        if (onClipEnd) onClipEnd(state_->name);
    }
    if (const AnimatorTransition* t = FindTransition()) Enter(*controller_->FindState(t->to));
    Apply();
}

void Animator::Apply() {
    if (!state_) return;
    // A size mismatch means the targets were not looked up since the state was entered. A missing
    // object still takes a slot, which keeps targets_ in step with the tracks.
    if (targets_.size() != state_->tracks.size() && attached()) {
        targets_.clear();
        for (const AnimationTrack& track : state_->tracks) {
            Transform* found = track.path.empty() ? &transform() : transform().Find(track.path);
            targets_.emplace_back(found ? &found->gameObject() : nullptr);
        }
    }
    float t = time_;
    if (state_->loop) {
        // A time of 2.5 in a clip of length 1 reads the tracks at 0.5.
        t = std::fmod(time_, state_->length);
    } else if (t > state_->length) {
        t = state_->length;
    }
    for (std::size_t i = 0; i < state_->tracks.size() && i < targets_.size(); ++i) {
        GameObject* go = targets_[i].get();
        if (!go) continue;
        const AnimationTrack& track = state_->tracks[i];
        const glm::vec4 v = track.Evaluate(t);
        switch (track.property) {
            case AnimatedProperty::LocalPosition: go->transform().SetLocalPosition(glm::vec3(v)); break;
            case AnimatedProperty::LocalScale: go->transform().SetLocalScale(glm::vec3(v)); break;
            case AnimatedProperty::LocalEulerAngles: go->transform().SetLocalEulerAngles(glm::vec3(v)); break;
            case AnimatedProperty::Color:
                if (auto* target = go->GetComponent<ColorTarget>()) target->SetAnimatedColor(v);
                break;
            case AnimatedProperty::Active:
                if (go->activeSelf() != (v.x > 0.5f)) go->SetActive(v.x > 0.5f);
                break;
        }
    }
}

void Animator::LateUpdate() { Advance(Time::deltaTime()); }

}  // namespace engine
