#include "tools/airecord/PersonBot.h"

#include <algorithm>

#include "app/bot/RaceFlow.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/GameControl.h"
#include "game/wheels/WheelPlayer.h"

namespace racetools {
namespace {

constexpr float kSmallSlack = 0.05f;  // metres over the smallest collider radius that still count as small

bot::WheelView ViewOf(const game::WheelPlayer& wheel) {
    bot::WheelView view;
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

PersonBot::PersonBot(std::uint64_t seed, engine::ScriptedInput& input, const bot::RaceFlow& flow)
    : PersonBot(seed, input, flow, Traits{}) {}

PersonBot::PersonBot(std::uint64_t seed, engine::ScriptedInput& input, const bot::RaceFlow& flow, Traits traits)
    : traits_(traits), input_(input), flow_(flow), random_(seed), hand_(traits.hand, random_) {}

PersonBot::Counts PersonBot::counts() const {
    Counts counts = counts_;
    counts.lateReleases = hand_.counts().lateReleases;
    counts.missedReleases = hand_.counts().missedReleases;
    return counts;
}

void PersonBot::Act(bool held) {
    if (held == held_) return;
    held_ = held;
    if (held) {
        ++counts_.presses;
        input_.Press();
    } else {
        ++counts_.releases;
        input_.Release();
    }
}

void PersonBot::BeforeFrame(double now) {
    if (flow_.waitingForStart()) {
        Act(false);
        wasRacing_ = false;
        if (startAt_ < 0.0) startAt_ = now + random_.Range(traits_.startDelayMin, traits_.startDelayMax);
        if (now + 1e-9 >= startAt_) {
            bot::RaceFlow::SendStart(bot::RaceFlow::kTapGrade);
            startAt_ = -1.0;
        }
        return;
    }
    startAt_ = -1.0;
    if (!flow_.racing()) {
        // Between races the finger is off the screen.
        Act(false);
        wasRacing_ = false;
        return;
    }
    if (!wasRacing_) {
        // The race has just started; the finger is still up and the eyes take the road in.
        wasRacing_ = true;
        groundLast_ = now;
        hand_.Reset(held_);
        underObstacle_ = false;
        hasty_ = false;
    }
    Act(hand_.Step(now, WantsBig(now)));
}

bool PersonBot::WantsBig(double now) {
    const game::GameControl* gc = game::GameControl::inst();
    const game::WheelPlayer* wheel = gc ? gc->_wheel : nullptr;
    if (!wheel) return true;
    // Past the end line the rank is settled: a small wheel flies farther into the slots.
    if (wheel->onendLine) return false;
    const bot::WheelView view = ViewOf(*wheel);
    const float reach = std::clamp(static_cast<float>(std::max(view.speedZ, 0.0f) * traits_.lookAheadTime) +
                                       traits_.lookAheadMargin,
                                   traits_.lookAheadMargin, traits_.maxLookAhead);
    const float ahead = sense_.ObstacleAhead(view, reach);
    if (ahead != bot::RoadSense::kNone) {
        if (!underObstacle_) {
            // A new obstacle: is this one of the times the thumb is quicker than the eyes?
            underObstacle_ = true;
            hasty_ = traits_.earlyPressChance > 0.0 && random_.Range(0.0, 1.0) < traits_.earlyPressChance;
            hastyShown_ = false;
            hastyLead_ = static_cast<float>(random_.Range(traits_.earlyPressMin, traits_.earlyPressMax));
        }
        // Only a small wheel passing the obstacle presses early; a wheel that grew (or never
        // shrank) must let go first, and this obstacle gets no second hasty press.
        const bool small = view.radius <= wheel->colliderMin + kSmallSlack;
        if (hastyShown_ && !small) hasty_ = false;
        if (hasty_ && small && ahead == 0.0f) {
            // Beside it already, and the way looks clear a few metres on: press now.
            bot::WheelView probe = view;
            probe.position.z += hastyLead_;
            if (sense_.ObstacleAhead(probe, 0.0f) == bot::RoadSense::kNone) {
                if (!hastyShown_) ++counts_.earlyPresses;
                hastyShown_ = true;
                return true;
            }
        }
        return false;
    }
    underObstacle_ = false;
    // A charge pickup beside the lane is reached only by a big wheel.
    if (bot::RoadSense::PickupNear(view, gc->_lstAerateEff, 1.0f, 8.0f)) return true;
    // In the air the pull down is weaker on a small wheel: it flies farther.
    if (!sense_.Airborne(view)) groundLast_ = now;
    if (now - groundLast_ > traits_.airTime) return false;
    // Open road: big pushes harder.
    return true;
}

}  // namespace racetools
