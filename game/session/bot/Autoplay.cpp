#include "game/session/bot/Autoplay.h"

#include "game/session/bot/RaceFlow.h"
#include "engine/input/ScriptedInput.h"

namespace bot {

Autoplay::Autoplay(AutoplayPolicy policy, std::uint64_t seed, engine::ScriptedInput& input, const RaceFlow& flow)
    : Autoplay(policy, seed, input, flow, Settings{}) {}

Autoplay::Autoplay(AutoplayPolicy policy, std::uint64_t seed, engine::ScriptedInput& input, const RaceFlow& flow,
                   Settings settings)
    : policy_(policy),
      settings_(settings),
      input_(input),
      flow_(flow),
      random_(seed),
      eyes_(settings.eyes),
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
        eyes_.Reset(now);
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
        case AutoplayPolicy::Smart: Set(reaction_.Push(now, SmartChoice(now))); break;
        case AutoplayPolicy::Random: Set(RandomWantsHeld(now)); break;
    }
}

bool Autoplay::SmartChoice(double now) {
    if (!eyes_.Look(now)) return true;
    return bot::SmartWantsBig(eyes_.situation(), settings_.choices);
}

bool Autoplay::RandomWantsHeld(double now) {
    if (now + 1e-9 >= nextToggle_) {
        randomHeld_ = !randomHeld_;
        nextToggle_ = now + random_.Range(0.2, 1.5);
    }
    return randomHeld_;
}

}  // namespace bot
