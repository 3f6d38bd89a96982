#pragma once
// PersonBot: a bot that plays the player's wheel the way a person does, for recording AI
// paths. Its eyes and judgement are the harness's smart bot's (SmartEyes, SmartJudge: small
// under "scene" obstacles, in the air, before springs and gliders and past the end line;
// big on open road, beside charge pickups, in sand, at tilting blocks, glass, boards and
// bridges and in a level glide); its thumb
// is a PersonHand (reaction delay around 0.2 s, releases now and then late or missed).
// Under an obstacle it sometimes presses before the road is clear. It starts each race with
// a tap on the race window's play area as a person does: once the gauge is armed it takes a
// moment to get ready (startDelayMin..Max), then mostly watches the needle and taps a
// reaction delay (startReactionMin..Max) after seeing it swing up through the middle, which
// mostly lands in the perfect zone and sometimes just before it; now and then
// (impatientChance) it taps as soon as it is ready, wherever the needle is. It buys nothing.
// Every draw comes from its own seed, so a seed replays the same run. Drives the engine's
// scripted input; call BeforeFrame before each frame, after the race flow's. Allocates
// nothing per frame.
#include <cstdint>

#include "game/session/bot/BotRandom.h"
#include "game/session/bot/SmartEyes.h"
#include "game/session/bot/SmartJudge.h"
#include "game/session/bot/FinishWindowHand.h"
#include "tools/airecord/PersonHand.h"

namespace engine {
class ScriptedInput;
}

namespace bot {
class RaceFlow;
}

namespace racetools {

class PersonBot {
public:
    struct Traits {
        PersonHand::Timing hand;        // reaction delay, late and missed releases
        double earlyPressChance = 0.15; // chance, per obstacle, of pressing before it is passed
        float earlyPressMin = 2.0f;     // metres before the obstacle's end a hasty press is made
        float earlyPressMax = 6.0f;
        double startDelayMin = 0.35;    // seconds from the gauge armed to being ready to tap
        double startDelayMax = 0.8;
        double impatientChance = 0.2;   // chance, per start, of tapping without watching the needle
        double startReactionMin = 0.1;  // seconds from the needle seen rising through 0 degrees to the tap
        double startReactionMax = 0.45;
        bot::SmartEyes::Settings eyes;  // how far it looks, when the wheel counts as flying
        bot::SmartChoices choices;      // big or small at the track elements
    };

    // How often each trait showed in the runs so far.
    struct Counts {
        int presses = 0;
        int releases = 0;
        int lateReleases = 0;
        int missedReleases = 0;
        int earlyPresses = 0;
    };

    PersonBot(std::uint64_t seed, engine::ScriptedInput& input, const bot::RaceFlow& flow);
    PersonBot(std::uint64_t seed, engine::ScriptedInput& input, const bot::RaceFlow& flow, Traits traits);

    // At simulated time `now` (seconds), before the frame.
    void BeforeFrame(double now);

    bool holding() const { return held_; }
    Counts counts() const;

private:
    // While a race waits: the start tap through the race window.
    void Start(double now);
    // What the eyes want now: the wheel big.
    bool WantsBig(double now);
    void Act(bool held);

    Traits traits_;
    engine::ScriptedInput& input_;
    const bot::RaceFlow& flow_;
    bot::BotRandom random_;
    bot::SmartEyes eyes_;
    PersonHand hand_;
    bot::FinishWindowHand finish_{bot::AdsChoice::Skip};  // takes the plain option
    Counts counts_;

    bool held_ = false;           // the finger is on the screen
    bool wasRacing_ = false;
    double readyAt_ = -1.0;       // when it is ready to tap; < 0: not waiting for a start
    bool impatient_ = false;      // this start: a tap as soon as it is ready
    bool needleSeen_ = false;     // the needle has been seen since it was ready ...
    float lastNeedle_ = 0.0f;     // ... at this rotation
    double tapAt_ = -1.0;         // the tap is due then; < 0: still watching
    bool underObstacle_ = false;  // the latest small judgement came from an obstacle
    bool hasty_ = false;          // this obstacle gets an early press ...
    bool hastyShown_ = false;     // ... which has been made
    float hastyLead_ = 0.0f;      // ... this many metres before its end
};

}  // namespace racetools
