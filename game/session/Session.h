#pragma once
// Session: the one way a process sets the game up (rollgame headless and in a window, the
// bots, the content tools, the benchmarks, whole-game tests). From a SessionDescription it
// puts the process-wide state back as a fresh process has it, opens the trace, the crash
// log, the clock, the randomness, the locale, the packaged data and the stored settings,
// builds an engine with every component type and the physics world, lets the platform plug
// in, and loads the start scenes; the race flow, the bot and the input script come with it.
// The caller's loop runs the frames. At most one at a time; its end puts everything back.
//   session::Session game(description);
//   if (!game.problem().empty()) ...;
//   while (...) { game.flow()->BeforeFrame(now); ...; game.Frame(); }
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/framework/Subscription.h"
#include "game/session/SessionDescription.h"

namespace engine {
class CrashReportFile;
class Engine;
class InputSource;
class ScriptedInput;
}  // namespace engine

namespace bot {
class Autoplay;
class RaceFlow;
}  // namespace bot

namespace session {

class ScriptRunner;

// What a platform (the SDL window) plugs into a session.
struct PlatformHooks {
    // Called once the engine has its physics world, before any scene loads: renderer, sound,
    // device services, text measuring.
    std::function<void(engine::Engine&)> plug;
    // Called once the engine is gone: undoes what `plug` set for the process.
    std::function<void()> unplug;
    // The player's own input (mouse, touch screen), used when neither a bot nor a script
    // plays. Without it, and whenever one plays, the session's scripted input source.
    std::function<std::unique_ptr<engine::InputSource>()> playerInput;
};

class Session {
public:
    explicit Session(SessionDescription description, PlatformHooks hooks = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // "" when the game is set up and its scenes loaded; else what went wrong, naming the
    // file or option (the log has the details).
    const std::string& problem() const { return problem_; }
    // The exit status that problem earns: 2 for a bad --track, 1 for everything else.
    int problemStatus() const { return problemStatus_; }

    const SessionDescription& description() const { return description_; }
    engine::Engine& engine() { return *engine_; }
    // The scripted input source; null when the platform's player input plays.
    engine::ScriptedInput* input() { return input_; }
    // The race flow, the bot and the script runner; null when the description has none.
    bot::RaceFlow* flow() { return flow_.get(); }
    bot::Autoplay* autoplay() { return autoplay_.get(); }
    ScriptRunner* script() { return script_.get(); }
    // The user data folder; empty for an in-memory store.
    const std::filesystem::path& userDataDir() const { return userDataDir_; }
    // The scene the run starts from, as the trace names it.
    const std::string& sceneName() const { return sceneName_; }

    // One frame of the description's frame time, or of `dt` seconds.
    void Frame();
    void Frame(double dt);
    // After the race scene's first frame, in which it builds its race (the first frame of a
    // named scene; the frame start-up brings the race scene in): "" when a race is built or
    // none is wanted, else what is wrong with the race's files, or the scene start-up could
    // not load.
    const std::string& buildProblem() const { return buildProblem_; }
    // buildProblem() is decided: the race scene has had its first frame, or start-up failed.
    bool raceChecked() const { return raceChecked_; }

    // Ends a rollgame run: the trace's closing "run" entry with `status` and frame count,
    // and one line on standard error ("<kind> run of scene ...: N frames, S seconds; user
    // data in ..."). Nothing when the set-up failed before the run began. Returns the run's
    // exit status: `status`, or 1 when the trace could not be written in full (said on
    // standard error, naming the file).
    int Finish(int status, std::string_view kind);

private:
    void SetUp();
    bool OpenUserData();
    bool BuildEngine();
    bool LoadScenes();
    void CheckRace();
    void Fail(std::string problem, int status = 1);

    SessionDescription description_;
    PlatformHooks hooks_;
    std::string problem_;
    int problemStatus_ = 0;
    std::filesystem::path userDataDir_;
    std::string sceneName_;
    std::unique_ptr<engine::CrashReportFile> crashReports_;
    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedInput* input_ = nullptr;  // owned by the engine
    std::unique_ptr<bot::RaceFlow> flow_;
    std::unique_ptr<bot::Autoplay> autoplay_;
    std::unique_ptr<ScriptRunner> script_;
    bool traceOpened_ = false;  // this session opened the trace: it closes it
    bool runStarted_ = false;   // the trace's "run" start entry is written
    bool finished_ = false;
    bool startUp_ = false;      // the start scene runs start-up, which brings the race scene
    bool raceChecked_ = false;  // buildProblem_ is decided
    bool raceStarted_ = false;  // the race controller has started (THIRD_INITILIZED)
    game::Subscription onRaceStarted_;
    bool plugged_ = false;      // hooks_.plug ran: unplug at the end
    std::string buildProblem_;
};

// Puts the game's process-wide state back as a fresh process has it: the game's models,
// bus, timers and window records, the UI root and its loaded packages, the resource cache,
// the stored settings (a fresh in-memory store), the locale overrides and the real wall
// clock. Session runs it when it starts and when it ends; a test that builds pieces of the
// game by hand runs it through here too.
void ResetProcessState();

}  // namespace session
