#include "app/bot/Autoplay.h"

#include <algorithm>

#include "app/bot/RaceFlow.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/GameControl.h"
#include "game/wheels/WheelPlayer.h"

namespace bot {
namespace {

WheelView ViewOf(const game::WheelPlayer& wheel) {
    WheelView view;
    view.position = wheel.transform().position();
    if (const engine::Rigidbody* body = wheel._rigidBody.get()) view.speedZ = body->velocity().z;
    const engine::SphereCollider* collider = wheel._collider.get();
    view.radius = collider ? collider->radius : wheel.colliderMin;
    view.bigRadius = wheel.colliderMax;
    view.lane = wheel.runWayNumber;
    view.self = collider;
    return view;
}

}  // namespace

Autoplay::Autoplay(AutoplayPolicy policy, std::uint64_t seed, engine::ScriptedInput& input, const RaceFlow& flow)
    : Autoplay(policy, seed, input, flow, Settings{}) {}

Autoplay::Autoplay(AutoplayPolicy policy, std::uint64_t seed, engine::ScriptedInput& input, const RaceFlow& flow,
                   Settings settings)
    : policy_(policy),
      settings_(settings),
      input_(input),
      flow_(flow),
      random_(seed),
      reaction_(settings.reactionDelay) {}

void Autoplay::Set(bool held) {
    if (held == held_) return;
    held_ = held;
    if (held) {
        input_.Press();
    } else {
        input_.Release();
    }
}

void Autoplay::BeforeFrame(double now) {
    if (policy_ == AutoplayPolicy::Off) return;
    if (flow_.waitingForStart()) {
        Set(false);
        wasRacing_ = false;
        if (waitingSince_ < 0.0) waitingSince_ = now;
        if (now + 1e-9 >= waitingSince_ + settings_.startDelay) {
            RaceFlow::SendStart(RaceFlow::kTapGrade);
            waitingSince_ = -1.0;
        }
        return;
    }
    waitingSince_ = -1.0;
    if (!flow_.racing()) {
        // Between races the finger is off the screen.
        Set(false);
        wasRacing_ = false;
        return;
    }
    if (!wasRacing_) {
        // The race has just started (by this bot, a script or a tap): the start grows the
        // wheel, so a player sees a big wheel and acts from there.
        wasRacing_ = true;
        raceStart_ = now;
        groundLast_ = now;
        reaction_.Reset(true);
        nextToggle_ = now + random_.Range(0.2, 1.5);
        randomHeld_ = true;
        noneLifted_ = false;
    }
    switch (policy_) {
        case AutoplayPolicy::Off: break;
        case AutoplayPolicy::None:
            // The finger that tapped the start lifts once, in the race's first frame: the
            // start grew the wheel, the lift shrinks it, and it rolls small to the end.
            if (!noneLifted_) {
                noneLifted_ = true;
                Set(true);
                Set(false);
            }
            break;
        case AutoplayPolicy::Hold:
            if (now + 1e-9 >= raceStart_ + settings_.reactionDelay) Set(true);
            break;
        case AutoplayPolicy::Smart: Set(reaction_.Push(now, SmartWantsBig(now))); break;
        case AutoplayPolicy::Random: Set(RandomWantsHeld(now)); break;
    }
}

bool Autoplay::SmartWantsBig(double now) {
    const game::GameControl* gc = game::GameControl::inst();
    const game::WheelPlayer* wheel = gc ? gc->_wheel : nullptr;
    if (!wheel) return true;
    // Past the end line the rank is settled and the slot counts: a small wheel flies farther
    // over the finish walls and bounces less off them.
    if (wheel->onendLine) return false;
    const WheelView view = ViewOf(*wheel);
    const float reach = std::clamp(static_cast<float>(std::max(view.speedZ, 0.0f) * settings_.lookAheadTime) +
                                       settings_.lookAheadMargin,
                                   settings_.lookAheadMargin, settings_.maxLookAhead);
    // A bar or tunnel coming up: a big wheel would crash into it.
    if (sense_.ObstacleAhead(view, reach) != RoadSense::kNone) return false;
    // A charge pickup beside the lane is reached only by a big wheel.
    if (RoadSense::PickupNear(view, gc->_lstAerateEff, 1.0f, 8.0f)) return true;
    // In the air the pull down is weaker on a small wheel: it flies farther.
    if (!sense_.Airborne(view)) groundLast_ = now;
    if (now - groundLast_ > settings_.airTime) return false;
    // Open road: big pushes harder.
    return true;
}

bool Autoplay::RandomWantsHeld(double now) {
    if (now + 1e-9 >= nextToggle_) {
        randomHeld_ = !randomHeld_;
        nextToggle_ = now + random_.Range(0.2, 1.5);
    }
    return randomHeld_;
}

}  // namespace bot
