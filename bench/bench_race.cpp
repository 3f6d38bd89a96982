// Whole-race benchmarks on the shipped data, headless: how many simulated race seconds a
// 4-wheel race on level 49 (and on the level with the longest track) runs per wall-clock
// second with the smart bot playing (`sim_per_wall`; target: 500 or more), and how long GameControl::NextLevel takes to rebuild that level
// (target: under 5 ms), alone and with the frame after it that frees the old race and
// starts the new one. Build with optimisation (RelWithDebInfo) before reading the figures.
#include <memory>

#include <benchmark/benchmark.h>

#include "game/session/bot/Autoplay.h"
#include "game/session/HeadlessGame.h"
#include "game/session/bot/RaceFlow.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/race/GameControl.h"

namespace {

constexpr double kRaceTimeout = 300.0;  // simulated seconds a race may take at most
constexpr int kAuthoredLevels = 50;
constexpr int kReferenceLevel = 49;

// The authored level with the longest track (z of its end line).
int LongestLevel(session::HeadlessGame& game) {
    int longest = 1;
    float length = -1.0f;
    for (int level = 1; level <= kAuthoredLevels; ++level) {
        game.BuildLevel(level);
        if (!game.control().raceReady()) continue;
        if (game.control()._runWayLength > length) {
            length = game.control()._runWayLength;
            longest = level;
        }
    }
    return longest;
}

// The game in the race scene, quiet but for errors; null (the benchmark skipped with the
// reason) when the race cannot be built.
std::unique_ptr<session::HeadlessGame> StartGame(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    auto game = std::make_unique<session::HeadlessGame>(ROLL_DATA_DIR);
    if (game->problem().empty()) return game;
    state.SkipWithError(game->problem().c_str());
    return nullptr;
}

// Races `level` start to finish with the smart bot, again and again, and reports its
// real-time factor: `sim_per_wall`, simulated race seconds per wall-clock second.
void RaceLevel(benchmark::State& state, session::HeadlessGame& game, int level) {
    double simulated = 0.0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.BuildLevel(level);
        bot::RaceFlow flow({.rebuildDelay = 1e9});
        bot::Autoplay player(bot::AutoplayPolicy::Smart, 1, game.input(), flow);
        const double start = engine::Time::realtimeSinceStartupAsDouble();
        state.ResumeTiming();
        while (flow.racesFinished() == 0 && engine::Time::realtimeSinceStartupAsDouble() - start < kRaceTimeout) {
            const double now = engine::Time::realtimeSinceStartupAsDouble();
            flow.BeforeFrame(now);
            player.BeforeFrame(now);
            game.Frame();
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

// Level 49, the reference race for the headless figures (target: 500 or more).
void BM_HeadlessRaceLevel49(benchmark::State& state) {
    auto started = StartGame(state);
    if (!started) return;
    RaceLevel(state, *started, kReferenceLevel);
}
BENCHMARK(BM_HeadlessRaceLevel49)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The authored level with the longest track.
void BM_HeadlessRaceLongestLevel(benchmark::State& state) {
    auto started = StartGame(state);
    if (!started) return;
    RaceLevel(state, *started, LongestLevel(*started));
}
BENCHMARK(BM_HeadlessRaceLongestLevel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// NextLevel alone: destroy the race and build the level again (destroyed objects are freed
// at the end of the next frame, which runs untimed).
void BM_NextLevel(benchmark::State& state) {
    auto started = StartGame(state);
    if (!started) return;
    session::HeadlessGame& game = *started;
    const int level = LongestLevel(game);
    game.BuildLevel(level);
    for (auto _ : state) {
        game.control().NextLevel();
        state.PauseTiming();
        game.Frame();
        state.ResumeTiming();
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_NextLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// NextLevel and the frame after it: what a player waits between the result and the new race.
void BM_NextLevelAndFrame(benchmark::State& state) {
    auto started = StartGame(state);
    if (!started) return;
    session::HeadlessGame& game = *started;
    const int level = LongestLevel(game);
    game.BuildLevel(level);
    for (auto _ : state) {
        game.control().NextLevel();
        game.Frame();
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_NextLevelAndFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
