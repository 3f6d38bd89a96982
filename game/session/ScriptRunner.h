#pragma once
// Plays a headless input script against a running engine: before each frame it carries out
// every step that is due, through the same input source and lifecycle queue that a finger,
// a device key or the operating system would use. The start signal goes through the race
// flow, which holds it while the race is still being built.
#include <cstddef>
#include <string>
#include <vector>

#include "game/session/Script.h"

namespace engine {
class Engine;
class ScriptedInput;
}  // namespace engine

namespace bot {
class RaceFlow;
}

namespace session {

class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptStep> steps, std::string file, engine::Engine& engine, engine::ScriptedInput& input,
                 bot::RaceFlow& flow);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Carries out the steps due at simulated time `now` (seconds since start); a wait or a
    // wait for an event holds the script until its time or its event comes.
    void BeforeFrame(double now);

    bool finished() const { return next_ >= steps_.size(); }
    // Set when a wait_for step timed out, a step could not be carried out, or (from the
    // start) a tap or click names what the UI packages do not have: names the file and the step.
    const std::string& failure() const { return failure_; }
    // The step the script stands at, for the message when the run ends before it does.
    std::string Position() const;

private:
    // Carries out a "do" step; returns why it could not be done ("" when it was).
    std::string Carry(const ScriptStep& step);
    void StartListening();
    void StopListening();
    // ad_result steps carried out before the ad service can be made (the SDK layer starts in
    // the first frame) are handed to it once it can.
    void HandOverAdResults();

    std::vector<ScriptStep> steps_;
    std::string file_;
    engine::Engine& engine_;
    engine::ScriptedInput& input_;
    bot::RaceFlow& flow_;
    std::size_t next_ = 0;
    bool stepStarted_ = false;  // the current wait has begun
    double deadline_ = 0.0;     // when the current wait ends (or times out)
    bool eventSeen_ = false;    // the awaited trace event has come
    int listenerId_ = 0;
    std::string failure_;
    std::vector<std::size_t> heldAdResults_;  // indexes of the steps
};

}  // namespace session
