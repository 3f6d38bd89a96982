// Whole-race benchmarks on the shipped data, headless: how many simulated race seconds a
// 4-wheel race on the longest level runs per wall-clock second with the smart bot playing
// (target: 500 or more), and how long GameControl::NextLevel takes to rebuild that level
// (target: under 5 ms), alone and with the frame after it that frees the old race and
// starts the new one. Build with optimisation (RelWithDebInfo) before reading the figures.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "app/bot/Autoplay.h"
#include "app/bot/GameSetup.h"
#include "app/bot/RaceFlow.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "game/framework/TestHooks.h"
#include "game/race/GameControl.h"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameDt = 1.0 / 45.0;     // the harness's simulated frame
constexpr double kRaceTimeout = 300.0;      // simulated seconds a race may take at most
constexpr int kAuthoredLevels = 50;

// The game as `rollgame --headless` runs it, in the race scene, with a fresh profile in a
// temporary folder. One at a time.
class HeadlessGame {
public:
    HeadlessGame() {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        std::string pattern = (fs::temp_directory_path() / "rollbench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dataDir_ = pattern;
        engine::WallClock::SetSimulated(1700000000.0);
        engine::Random::InitState(1);
        engine::Resources::SetRoot(ROLL_DATA_DIR);
        engine::Prefs::Open(dataDir_ / "prefs.db");
        game::ResetFrameworkForTests();
        engine_ = std::make_unique<engine::Engine>();
        bot::RegisterAllComponents(*engine_);
        std::string problem;
        auto physics = bot::MakePhysicsWorld(problem);
        auto input = std::make_unique<engine::ScriptedInput>();
        input_ = input.get();
        engine_->SetInputSource(std::move(input));
        if (!physics) {
            problem_ = problem;
            return;
        }
        engine_->SetPhysics(std::move(physics));
        if (!bot::LoadStartScenes(problem)) {
            problem_ = problem;
            return;
        }
        engine_->Frame(kFrameDt);
        problem_ = bot::RaceFlow::BuildProblem(true);
    }
    ~HeadlessGame() {
        engine_.reset();
        game::ResetFrameworkForTests();
        engine::Prefs::Close();
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    const std::string& problem() const { return problem_; }
    engine::Engine& engine() { return *engine_; }
    engine::ScriptedInput& input() { return *input_; }
    game::GameControl& control() { return *game::GameControl::inst(); }

    // Stores `level` in the profile and rebuilds the race for it, then runs the frame that
    // frees the old race.
    void BuildLevel(int level) {
        engine::Prefs::SetInt(game::CharModel::kLevelKey, level);
        control().NextLevel();
        engine_->Frame(kFrameDt);
    }

    // The authored level with the longest track (z of its end line).
    int LongestLevel() {
        int longest = 1;
        float length = -1.0f;
        for (int level = 1; level <= kAuthoredLevels; ++level) {
            BuildLevel(level);
            if (!control().raceReady()) continue;
            if (control()._runWayLength > length) {
                length = control()._runWayLength;
                longest = level;
            }
        }
        return longest;
    }

private:
    fs::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedInput* input_ = nullptr;
    std::string problem_;
};

// Simulated seconds of one whole race (start to the player's stop) per wall second.
void BM_HeadlessRaceLongestLevel(benchmark::State& state) {
    HeadlessGame game;
    if (!game.problem().empty()) {
        state.SkipWithError(game.problem().c_str());
        return;
    }
    const int level = game.LongestLevel();
    double simulated = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.BuildLevel(level);
        bot::RaceFlow flow({.rebuildDelay = 1e9, .startOnTap = false});
        bot::Autoplay player(bot::AutoplayPolicy::Smart, 1, game.input(), flow);
        const double start = engine::Time::realtimeSinceStartupAsDouble();
        state.ResumeTiming();
        while (flow.racesFinished() == 0 && engine::Time::realtimeSinceStartupAsDouble() - start < kRaceTimeout) {
            const double now = engine::Time::realtimeSinceStartupAsDouble();
            flow.BeforeFrame(now);
            player.BeforeFrame(now);
            game.engine().Frame(kFrameDt);
            ++frames;
        }
        simulated += engine::Time::realtimeSinceStartupAsDouble() - start;
        if (flow.racesFinished() == 0) {
            state.SkipWithError("the race did not end within 300 simulated seconds");
            break;
        }
    }
    state.counters["level"] = level;
    state.counters["track_m"] = game.control()._runWayLength;
    if (const engine::PhysicsWorld* world = engine::PhysicsWorld::Current()) {
        state.counters["colliders"] = static_cast<double>(world->colliderCount());
        state.counters["bodies"] = static_cast<double>(world->bodyCount());
    }
    state.counters["race_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["sim_per_wall"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessRaceLongestLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// NextLevel alone: destroy the race and build the level again (destroyed objects are freed
// at the end of the next frame, which runs untimed).
void BM_NextLevel(benchmark::State& state) {
    HeadlessGame game;
    if (!game.problem().empty()) {
        state.SkipWithError(game.problem().c_str());
        return;
    }
    const int level = game.LongestLevel();
    game.BuildLevel(level);
    for (auto _ : state) {
        game.control().NextLevel();
        state.PauseTiming();
        game.engine().Frame(kFrameDt);
        state.ResumeTiming();
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_NextLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// NextLevel and the frame after it: what a player waits between the result and the new race.
void BM_NextLevelAndFrame(benchmark::State& state) {
    HeadlessGame game;
    if (!game.problem().empty()) {
        state.SkipWithError(game.problem().c_str());
        return;
    }
    const int level = game.LongestLevel();
    game.BuildLevel(level);
    for (auto _ : state) {
        game.control().NextLevel();
        game.engine().Frame(kFrameDt);
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_NextLevelAndFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
