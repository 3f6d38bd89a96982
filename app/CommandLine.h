#pragma once
// The rollgame command line: parsed into RunOptions, validated, with the exit status a
// bad argument earns (2). The option set is a stable interface for bots and CI.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/session/SessionDescription.h"
#include "game/session/bot/AutoplayPolicy.h"

namespace app {

struct RunOptions {
    bool headless = false;
    std::uint64_t seed = 1;              // all game randomness comes from this
    std::string dataDir;                 // user data folder; empty = fresh temporary folder
    std::string dataRoot;                // packaged data folder (default: the source tree's data/)
    double maxSeconds = 600.0;           // simulated seconds before a headless run stops
    bool maxSecondsGiven = false;        // window runs stop only when --max-seconds was given
    double frameDt = 1.0 / 45.0;         // simulated frame time, seconds
    std::optional<double> clock;         // wall clock at start, seconds since 1970
    std::string tracePath;               // "" = no trace, "-" = standard output
    std::string traceKinds;              // comma list; "" = all but per-step messages
    // Scene the run starts from (data/scenes/<name>); "" = the start-up flow: Preload, then
    // the race scene Demo0.
    std::string scene;
    int windowWidth = 540;               // window size in pixels (portrait 9:16 by default)
    int windowHeight = 960;
    bool glEs = false;                   // window runs: an OpenGL ES 3.0 context (--gl es3), not desktop 3.3 core
    std::string screenshotPath;          // "" = none; else a PNG written at screenshotAt
    double screenshotAt = 1.0;           // simulated seconds at which the screenshot is taken
    std::string frameTimesPath;          // "" = none; else one line per window frame: seconds of work
    std::string scriptPath;              // headless input script (JSON array of steps); "" = none
    std::string language;                // system language as the game sees it; "" = the device's
    std::string country;                 // device country code; "" = the device's
    std::string remoteConfig;            // remote values file; "" = remote_config.json in the user data folder
    std::string uiPreview;               // "Package/Component" shown full-screen by the UI previewer; "" = none
    std::optional<int> level;            // race level number stored before start-up (1 or more)
    // Track pieces raced instead of the level's file: comma list of names or ids of the race
    // scene's piece catalogue, the End piece last; "" = the level files.
    std::string track;
    int races = 1;                       // finished races after which a racing run ends
    bool racesGiven = false;             // --races was on the command line
    bot::AutoplayPolicy autoplay = bot::AutoplayPolicy::Off;  // who plays; Off = nobody but input
    bot::AdsChoice ads = bot::AdsChoice::Skip;  // the bot takes video offers (watch) or not
};

struct ParseResult {
    std::optional<RunOptions> options;   // set when the run should go ahead
    int exitCode = 0;                    // otherwise: 0 after --help, 2 on a bad argument
};

// Parses argv. Messages for --help and bad arguments are printed here.
ParseResult ParseCommandLine(int argc, char** argv);

// Trace kinds a run can write; --trace-kinds accepts only these.
const std::vector<std::string>& KnownTraceKinds();
// The session a run of these options sets up, headless or in a window (the clock, the
// user data folder, the race flow and who may start a race differ).
session::SessionDescription DescribeSession(const RunOptions& options, bool window);

// What a run writes without --trace-kinds: every known kind but the per-step ones
// ("msg_all" messages and "wheel" samples), as a comma list.
std::string DefaultTraceKinds();

}  // namespace app
