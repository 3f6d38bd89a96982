#pragma once
// HeadlessRace: one race of the game in this process, set up as `rollgame --headless` sets
// up a run (seed, simulated clock, fresh profile, level, start scenes), for the content
// tools that race many levels one after another. The engine keeps global state, so only
// one HeadlessRace may exist at a time in a process.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/bot/RaceFlow.h"

namespace engine {
class Engine;
class ScriptedInput;
}  // namespace engine

namespace racetools {

struct RaceSetup {
    std::filesystem::path dataRoot;  // packaged data folder the game reads
    std::filesystem::path dataDir;   // user data folder for the stored settings; empty: in memory
    std::uint64_t seed = 1;          // the game's randomness (AI draws, names, skins)
    int level = 1;                   // race level stored in the fresh profile before start-up
    double frameDt = 1.0 / 45.0;     // simulated seconds per frame, as the harness
    double maxSeconds = 300.0;       // simulated seconds after which a race counts as not finished
    double stallSeconds = 0.0;       // a running race whose player's wheel gains less than kStallMetres
                                     // in this many seconds is given up as stuck; 0: never
    double clock = 1700000000.0;     // wall clock at start, seconds since 1970 (fixed: runs replay)
};

class HeadlessRace {
public:
    static constexpr float kStallMetres = 0.5f;  // progress along z that counts as moving on

    // Called before each frame, after the race flow, with the simulated time in seconds.
    using FrameHook = std::function<void(double now)>;

    // Sets the game up and loads the start scenes; problem() tells what failed.
    explicit HeadlessRace(const RaceSetup& setup);
    ~HeadlessRace();
    HeadlessRace(const HeadlessRace&) = delete;
    HeadlessRace& operator=(const HeadlessRace&) = delete;

    // Empty when the race is built and can be run; else what is wrong (file and problem).
    const std::string& problem() const { return problem_; }

    // Runs frames until the player's wheel stops (its race_end), calling `beforeFrame`
    // before each. The result, or nothing when the race does not end within maxSeconds,
    // got stuck (stalled()) or could not be built (problem()).
    std::optional<bot::RaceResult> Run(const FrameHook& beforeFrame);

    engine::ScriptedInput& input() { return *input_; }
    const bot::RaceFlow& flow() const { return *flow_; }
    // The last Run gave up because the player's wheel stopped moving on the track.
    bool stalled() const { return stalled_; }

private:
    RaceSetup setup_;
    std::string problem_;
    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedInput* input_ = nullptr;  // owned by the engine
    std::unique_ptr<bot::RaceFlow> flow_;
    bool ran_ = false;
    bool stalled_ = false;
};

}  // namespace racetools
