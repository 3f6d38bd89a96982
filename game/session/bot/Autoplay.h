#pragma once
// Autoplay: the harness bot. It plays the player's wheel through the engine's scripted input
// source, pressing and releasing the primary pointer exactly as a finger would, and starts
// each race as a player does, with a tap on the race window's play area while the start
// gauge is armed (none, hold and random tap at once; smart waits for the needle to swing
// into the perfect zone). Between races smart buys upgrades with the window's buttons, one
// tap a frame, as a thrifty player would (UpgradeChoice: the cheaper of acceleration and top
// speed while its coins cover one; never offline income); the others buy nothing. Without a
// race window (a run of the race scene alone) it starts nothing: a script's start step does.
// Policies, in the race:
//   none   lifts the finger of the start tap in the race's first frame (a press and release
//          in one frame: the start grew the wheel, the lift shrinks it), then never touches
//          the screen: the wheel rolls small all race;
//   hold   presses once the race runs and holds until the wheel stops;
//   smart  looks at the road as a player does and reacts after a person's delay (SmartEyes
//          sees, SmartJudge chooses): small when a "scene" obstacle is coming up on its
//          lane, while flying, before a spring, glider pickup or glide ramp (it rises higher)
//          and past the end line (it flies farther into the finish slots); big on open road,
//          next to a charge pickup, in sand, at a tilting block (it tips into a ramp), at
//          glass (it smashes it), on boards and bridges and while a glider holds it level;
//   random presses and releases at random moments from the run's seed.
// The offline-coin and daily reward windows are answered before anything else
// (RewardWindowHand: the plain option, or the video with Settings::ads Watch).
// An ad card on the screen comes first: every policy lifts its finger, waits for the ad to
// run and taps its close button (AdCardHand).
// Then, between races, the finish window as a player who takes the plain option
// (FinishWindowHand; with Settings::ads Watch it takes the video offers), and the key chests
// and a skin window (SkinBoxHand: the chests its keys open, the key video with Watch).
// Call BeforeFrame before each engine frame, after RaceFlow's. Allocates nothing per frame.
#include <cstdint>

#include "game/session/bot/AutoplayPolicy.h"
#include "game/session/bot/BotRandom.h"
#include "game/session/bot/DelayLine.h"
#include "game/session/bot/FinishWindowHand.h"
#include "game/session/bot/NeedleWatch.h"
#include "game/session/bot/SkinBoxHand.h"
#include "game/session/bot/SmartEyes.h"
#include "game/session/bot/SmartJudge.h"

namespace engine {
class ScriptedInput;
}

namespace bot {

class RaceFlow;

class Autoplay {
public:
    struct Settings {
        double reactionDelay = 0.15;  // seconds from seeing to pressing or letting go
        SmartEyes::Settings eyes;     // smart: how far it looks, when the wheel counts as flying
        SmartChoices choices;         // smart: big or small where measuring decided
        AdsChoice ads = AdsChoice::Skip;  // the finish window's video offers
    };

    Autoplay(AutoplayPolicy policy, std::uint64_t seed, engine::ScriptedInput& input, const RaceFlow& flow);
    Autoplay(AutoplayPolicy policy, std::uint64_t seed, engine::ScriptedInput& input, const RaceFlow& flow,
             Settings settings);

    // At simulated time `now` (seconds since start), before the frame.
    void BeforeFrame(double now);

    AutoplayPolicy policy() const { return policy_; }
    bool holding() const { return held_; }

private:
    // While a race waits: buys and taps the start through the race window.
    void Start();
    // Smart's purchase between races: true when it tapped a button this frame.
    bool Buy();
    void Set(bool held);
    bool SmartChoice(double now);
    bool RandomWantsHeld(double now);

    AutoplayPolicy policy_;
    Settings settings_;
    engine::ScriptedInput& input_;
    const RaceFlow& flow_;
    BotRandom random_;
    SmartEyes eyes_;
    DelayLine reaction_;
    bool held_ = false;
    bool wasRacing_ = false;
    SkinBoxHand skinBox_;          // answers the key chests and the skin window between races
    NeedleWatch needle_;           // smart: times the start tap
    int boughtWith_ = -1;          // smart: coins held when it last tapped an upgrade; -1 none
    bool buyingDone_ = false;      // smart: nothing more to buy before this race
    double raceStart_ = 0.0;       // when the race started
    double nextToggle_ = 0.0;      // random: when it next presses or lets go
    bool randomHeld_ = false;
    bool noneLifted_ = false;      // none: the start tap's finger has been lifted this race
    FinishWindowHand finish_;      // answers the finish window between races
};

}  // namespace bot
