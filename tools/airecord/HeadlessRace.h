#pragma once
// HeadlessRace: one race of the game in this process, set up through the game's Session as
// `rollgame --headless` sets up a run (seed, simulated clock, fresh profile, level, start
// scenes), for the content tools that race many levels one after another. The game keeps
// process-wide state, so only one HeadlessRace may exist at a time in a process.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/session/Session.h"
#include "game/session/bot/RaceFlow.h"

namespace engine {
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
    double clock = session::kFixedClockStart;  // wall clock at start, seconds since 1970 (fixed: runs replay)
};

class HeadlessRace {
public:
    static constexpr float kStallMetres = 0.5f;  // progress along z that counts as moving on

    // Called before each frame, after the race flow, with the simulated time in seconds.
    using FrameHook = std::function<void(double now)>;

    // Sets the game up and loads the start scenes; problem() tells what failed.
    explicit HeadlessRace(const RaceSetup& setup);
    HeadlessRace(const HeadlessRace&) = delete;
    HeadlessRace& operator=(const HeadlessRace&) = delete;

    // Empty when the race is built and can be run; else what is wrong (file and problem).
    const std::string& problem() const { return problem_; }

    // Runs frames until the player's wheel stops (its race_end), calling `beforeFrame`
    // before each. The result, or nothing when the race does not end within maxSeconds,
    // got stuck (stalled()) or could not be built (problem()).
    std::optional<bot::RaceResult> Run(const FrameHook& beforeFrame);

    engine::ScriptedInput& input() { return *session_.input(); }
    const bot::RaceFlow& flow() { return *session_.flow(); }
    // The last Run gave up because the player's wheel stopped moving on the track.
    bool stalled() const { return stalled_; }

private:
    RaceSetup setup_;
    session::Session session_;
    std::string problem_;
    bool ran_ = false;
    bool stalled_ = false;
};

}  // namespace racetools
