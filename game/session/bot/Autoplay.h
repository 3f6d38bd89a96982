#pragma once
// Autoplay: the harness bot. It plays the player's wheel through the engine's scripted input
// source, pressing and releasing the primary pointer exactly as a finger would, and sends
// the start signal when a race waits (start grade 1, what a tap gives). Policies:
//   none   starts each race and lifts the finger of the start tap in the race's first
//          frame (a press and release in one frame: the start grew the wheel, the lift
//          shrinks it), then never touches the screen: the wheel rolls small all race;
//   hold   presses once the race runs and holds until the wheel stops;
//   smart  looks at the road as a player does and reacts after a person's delay (SmartEyes
//          sees, SmartJudge chooses): small when a "scene" obstacle is coming up on its
//          lane, while flying, before a spring, glider pickup or glide ramp (it rises higher)
//          and past the end line (it flies farther into the finish slots); big on open road,
//          next to a charge pickup, in sand, at a tilting block (it tips into a ramp), at
//          glass (it smashes it), on boards and bridges and while a glider holds it level;
//   random presses and releases at random moments from the run's seed.
// Call BeforeFrame before each engine frame, after RaceFlow's. Allocates nothing per frame.
#include <cstdint>

#include "game/session/bot/AutoplayPolicy.h"
#include "game/session/bot/BotRandom.h"
#include "game/session/bot/DelayLine.h"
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
        double startDelay = 0.5;      // seconds from a race waiting to the start tap
        SmartEyes::Settings eyes;     // smart: how far it looks, when the wheel counts as flying
        SmartChoices choices;         // smart: big or small where measuring decided
    };

    Autoplay(AutoplayPolicy policy, std::uint64_t seed, engine::ScriptedInput& input, const RaceFlow& flow);
    Autoplay(AutoplayPolicy policy, std::uint64_t seed, engine::ScriptedInput& input, const RaceFlow& flow,
             Settings settings);

    // At simulated time `now` (seconds since start), before the frame.
    void BeforeFrame(double now);

    AutoplayPolicy policy() const { return policy_; }
    bool holding() const { return held_; }

private:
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
    double waitingSince_ = -1.0;   // when the current race began to wait for its start
    double raceStart_ = 0.0;       // when this bot sent the start signal
    double nextToggle_ = 0.0;      // random: when it next presses or lets go
    bool randomHeld_ = false;
    bool noneLifted_ = false;      // none: the start tap's finger has been lifted this race
};

}  // namespace bot
