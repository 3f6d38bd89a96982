#include "tools/airecord/PersonBot.h"

#include <algorithm>

#include "game/session/bot/RaceFlow.h"
#include "engine/input/ScriptedInput.h"
#include "game/session/bot/RaceWindowHand.h"
#include "game/session/bot/SmallWindowHand.h"

namespace racetools {
namespace {

constexpr float kSmallSlack = 0.05f;  // metres over the smallest collider radius that still count as small

}  // namespace

PersonBot::PersonBot(std::uint64_t seed, engine::ScriptedInput& input, const bot::RaceFlow& flow)
    : PersonBot(seed, input, flow, Traits{}) {}

PersonBot::PersonBot(std::uint64_t seed, engine::ScriptedInput& input, const bot::RaceFlow& flow, Traits traits)
    : traits_(traits), input_(input), flow_(flow), random_(seed), eyes_(traits.eyes), hand_(traits.hand, random_) {}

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
    // A small window on top (a reward, a notice, the rate prompt) is answered first.
    if (!held_ && bot::AnswerSmallWindows(input_)) return;
    if (flow_.waitingForStart()) {
        Act(false);
        wasRacing_ = false;
        Start(now);
        return;
    }
    readyAt_ = -1.0;
    if (!flow_.racing()) {
        // Between races the finger is off the screen, but for the finish window's taps.
        Act(false);
        wasRacing_ = false;
        finish_.BeforeFrame(now, input_);
        return;
    }
    if (!wasRacing_) {
        // The race has just started; the finger is still up and the eyes take the road in.
        wasRacing_ = true;
        eyes_.Reset(now);
        hand_.Reset(held_);
        underObstacle_ = false;
        hasty_ = false;
    }
    Act(hand_.Step(now, WantsBig(now)));
}

void PersonBot::Start(double now) {
    const std::optional<bot::GaugeSight> gauge = bot::SeeGauge();
    if (!gauge || !gauge->armed) {
        readyAt_ = -1.0;
        return;
    }
    if (readyAt_ < 0.0) {
        readyAt_ = now + random_.Range(traits_.startDelayMin, traits_.startDelayMax);
        impatient_ = random_.Range(0.0, 1.0) < traits_.impatientChance;
        needleSeen_ = false;
        tapAt_ = -1.0;
    }
    if (now + 1e-9 < readyAt_) return;
    if (!impatient_ && tapAt_ < 0.0) {
        // Watching: the needle rising through the middle is the cue.
        const bool cue = needleSeen_ && lastNeedle_ < 0.0f && gauge->needle >= 0.0f;
        needleSeen_ = true;
        lastNeedle_ = gauge->needle;
        if (!cue) return;
        tapAt_ = now + random_.Range(traits_.startReactionMin, traits_.startReactionMax);
    }
    if (tapAt_ >= 0.0 && now + 1e-9 < tapAt_) return;
    if (bot::TapStart(input_)) readyAt_ = -1.0;
}

bool PersonBot::WantsBig(double now) {
    if (!eyes_.Look(now)) return true;
    const bot::Situation& seen = eyes_.situation();
    // Past the end line the rank is settled: a small wheel flies farther into the slots.
    if (seen.pastEndLine) return false;
    const bot::WheelView& view = eyes_.view();
    const float ahead = eyes_.obstacleDistance();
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
        const bool small = view.radius <= view.smallRadius + kSmallSlack;
        if (hastyShown_ && !small) hasty_ = false;
        if (hasty_ && small && ahead == 0.0f) {
            // Beside it already, and the way looks clear a few metres on: press now.
            bot::WheelView probe = view;
            probe.position.z += hastyLead_;
            if (eyes_.sense().ObstacleAhead(probe, 0.0f) == bot::RoadSense::kNone) {
                if (!hastyShown_) ++counts_.earlyPresses;
                hastyShown_ = true;
                return true;
            }
        }
        return false;
    }
    underObstacle_ = false;
    // Everything else as the smart bot judges it.
    return bot::SmartWantsBig(seen, traits_.choices);
}

}  // namespace racetools
