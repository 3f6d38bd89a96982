#pragma once
// RaceFlow: what the harness knows of the races around it. When the player's wheel stops
// (the "race_end" trace entry, in that same frame) it notes the result; the finish window,
// which opens in that frame, pays it and builds the next race when the player is done with
// it, and until that race waits for its start the flow is between races. In a run of the
// race scene alone there is no finish window: nothing is paid, and the flow builds the race
// for the profile's level again after a pause (GameControl::NextLevel).
// Races start from the race window (a tap on its play area); a script's start step, for
// races without the window (a run of the race scene alone), goes through RequestStart: a
// start asked for while the race is still being built (before the race scene's first frame,
// or between a finished race and the next one) is held and sent once that race waits for it.
// It counts finished races and tells whether a race is waiting for its start signal or
// running. Between frames only; does nothing while the scene has no race controller.
#include <optional>
#include <string>

#include "engine/core/Trace.h"

namespace bot {

// What the player's wheel got in one race, as the race_end entry tells it.
struct RaceResult {
    int level = 0;      // the profile's level number the race was built for
    int rank = -1;      // 0 = first over the end line
    int slot = -1;      // finish slot 0-9 the wheel stopped in
    int coins = 0;      // the slot's coins (80 + 5 x slot)
    double time = 0.0;  // seconds from the start signal to the stop
};

class RaceFlow {
public:
    struct Settings {
        // Without a finish window: seconds from the stop to the next level's rebuild.
        double rebuildDelay = 1.0;
    };

    explicit RaceFlow(Settings settings);
    ~RaceFlow();
    RaceFlow(const RaceFlow&) = delete;
    RaceFlow& operator=(const RaceFlow&) = delete;

    // Before each frame, at simulated time `now` (seconds since start): notes a race that
    // ended in the last frame, sees the finish window build the next one (or, without it,
    // rebuilds once the pause is over), sends a held start once the race waits.
    void BeforeFrame(double now);

    // The race controller is there and could build its race (false: bad content, logged).
    static bool RaceBuilt();
    // After the race scene's first frame: "" when a race is built or none is expected, else
    // what is wrong (the controller has logged the file and the problem). `expected`: the
    // run loaded the race scene and wants to race.
    static std::string BuildProblem(bool expected);
    // A race is built, its wheels asleep and nothing is pending: a start signal starts it.
    bool waitingForStart() const;
    // A race runs: started, and the player's wheel has not stopped yet.
    bool racing() const;

    // The finish window has the last race's result and the next race is not built yet.
    bool resultOpen() const { return resultOpen_; }
    int racesFinished() const { return finished_; }
    const RaceResult& lastResult() const { return last_; }

    // The start signal as a script asks for it: sent at once when a race is built and no
    // rebuild is pending; otherwise held, and sent by BeforeFrame once the race being built
    // waits for its start. A later request replaces a held one.
    void RequestStart(int grade);
    // A start signal is held for the race being built.
    bool startHeld() const { return heldGrade_.has_value(); }

private:
    // The start signal with start grade `grade`, as the race window sends it.
    static void SendStart(int grade);
    void Heard(const engine::TraceFields& fields);
    bool settled() const { return !endHeard_ && !resultOpen_ && rebuildAt_ < 0.0; }

    Settings settings_;
    int listener_ = 0;
    bool endHeard_ = false;    // a race_end came since the last BeforeFrame
    bool resultOpen_ = false;  // the finish window has the race's result; no new race yet

    RaceResult last_;
    int finished_ = 0;
    double rebuildAt_ = -1.0;  // when NextLevel is due; < 0: none pending
    std::optional<int> heldGrade_;  // a start signal waiting for the race being built
};

}  // namespace bot
