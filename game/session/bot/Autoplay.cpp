#include "game/session/bot/Autoplay.h"

#include "game/session/bot/RaceFlow.h"
#include "engine/input/ScriptedInput.h"
#include "game/framework/CharModel.h"
#include "game/session/bot/AdCardHand.h"
#include "game/session/bot/RaceWindowHand.h"
#include "game/session/bot/RewardWindowHand.h"
#include "game/session/bot/SmallWindowHand.h"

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
      reaction_(settings.reactionDelay),
      skinBox_(SkinBoxHand::Settings{.watchVideos = settings.ads == AdsChoice::Watch}),
      finish_(settings.ads) {}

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
    // An ad covers the screen: the finger comes off, and taps the card's close button once
    // the ad has run.
    if (SeeAdCard().up) {
        Set(false);
        GetThroughAd(input_);
        return;
    }
    // A small window on top (a reward, a notice, an offer) is answered before anything else.
    if (!held_ && AnswerSmallWindows(input_)) return;
    // The offline coins and the daily reward are answered first, the finger lifted for it.
    if (RewardWindowWaits()) {
        if (held_) {
            Set(false);
        } else {
            AnswerRewardWindows(input_, settings_.ads == AdsChoice::Watch);
        }
        return;
    }
    if (!flow_.racing()) {
        Set(false);
        if (skinBox_.BeforeFrame(now, input_)) return;
    }
    if (flow_.waitingForStart()) {
        Set(false);
        wasRacing_ = false;
        Start();
        return;
    }
    needle_.Reset();
    boughtWith_ = -1;
    buyingDone_ = false;
    if (!flow_.racing()) {
        // Between races the finger is off the screen, but for the finish window's taps.
        Set(false);
        wasRacing_ = false;
        finish_.BeforeFrame(now, input_);
        return;
    }
    if (!wasRacing_) {
        // The race has just started (by this bot's tap or a script): the start grows the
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

void Autoplay::Start() {
    const std::optional<GaugeSight> gauge = SeeGauge();
    if (!gauge || !gauge->armed) {
        needle_.Reset();
        return;
    }
    if (policy_ == AutoplayPolicy::Smart) {
        if (Buy()) return;
        if (!needle_.See(gauge->needle)) return;
    }
    TapStart(input_);
}

bool Autoplay::Buy() {
    if (buyingDone_) return false;
    const int gold = game::CharModel::inst().gold();
    const std::optional<Upgrade> choice = ThriftyChoice(gold, AccelerationNow(), TopSpeedNow());
    // Nothing affordable, or the last tap bought nothing (the button not there or refused):
    // on to the start.
    if (!choice || gold == boughtWith_ || !TapUpgrade(*choice, input_)) {
        buyingDone_ = true;
        return false;
    }
    boughtWith_ = gold;
    needle_.Reset();
    return true;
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
