#pragma once
// Autoplay: the harness bot. It plays the player's wheel through the engine's scripted input
// source, pressing and releasing the primary pointer exactly as a finger would, and sends
// the start signal when a race waits (start grade 1, what a tap gives). Policies:
//   none   starts each race and lifts the finger of the start tap in the race's first
//          frame (a press and release in one frame: the start grew the wheel, the lift
//          shrinks it), then never touches the screen: the wheel rolls small all race;
//   hold   presses once the race runs and holds until the wheel stops;
//   smart  looks at the road as a player does and reacts after a person's delay: small when
//          a "scene" obstacle is coming up on its lane, while flying and past the end line
//          (it flies farther into the finish slots), big on open road and next to a charge
//          pickup;
//   random presses and releases at random moments from the run's seed.
// Call BeforeFrame before each engine frame, after RaceFlow's. Allocates nothing per frame.
#include <cstdint>

#include "app/bot/AutoplayPolicy.h"
#include "app/bot/BotRandom.h"
#include "app/bot/DelayLine.h"
#include "app/bot/RoadSense.h"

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
        double lookAheadTime = 0.6;   // smart: seconds of road ahead it watches for obstacles
        float lookAheadMargin = 3.0f; // smart: metres watched on top of that
        float maxLookAhead = 45.0f;   // smart: metres, however fast the wheel goes
        double airTime = 0.12;        // smart: seconds without ground before it counts as flying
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
    bool SmartWantsBig(double now);
    bool RandomWantsHeld(double now);

    AutoplayPolicy policy_;
    Settings settings_;
    engine::ScriptedInput& input_;
    const RaceFlow& flow_;
    BotRandom random_;
    RoadSense sense_;
    DelayLine reaction_;
    bool held_ = false;
    bool wasRacing_ = false;
    double waitingSince_ = -1.0;   // when the current race began to wait for its start
    double raceStart_ = 0.0;       // when this bot sent the start signal
    double groundLast_ = 0.0;      // smart: last time the wheel had ground under it
    double nextToggle_ = 0.0;      // random: when it next presses or lets go
    bool randomHeld_ = false;
    bool noneLifted_ = false;      // none: the start tap's finger has been lifted this race
};

}  // namespace bot
