// Cost of one timer tick with a thousand timers of mixed periods, most not due.
#include <benchmark/benchmark.h>

#include "game/framework/TimeManager.h"
#include "game/session/Session.h"

namespace {

struct Ticker {
    long long fired = 0;
    void Fire() { ++fired; }
};

void BM_TimeManagerUpdate1000Timers(benchmark::State& state) {
    session::ResetProcessState();
    Ticker ticker;
    for (int i = 0; i < 1000; ++i) {
        // 200 different periods, each shared by five timers: i = 0, 200, 400, 600 and 800 all get
        // 0.05 s.
        const float period = 0.05f + 0.01f * static_cast<float>(i % 200);  // 0.05 .. 2.04 s
        game::TimeManager::Add(period, game::Callback::Of(&ticker, &Ticker::Fire), true, &ticker);
    }
    // A step of about 0.022 s is shorter than the shortest period.
    for (auto _ : state) game::TimeManager::Update(1.0f / 45.0f);
    benchmark::DoNotOptimize(ticker.fired);
    state.SetItemsProcessed(state.iterations());
    // All timers share one ticker, so this is the average number of callbacks per tick over the
    // whole set.
    state.counters["fired/tick"] = benchmark::Counter(static_cast<double>(ticker.fired) / static_cast<double>(state.iterations()));
    session::ResetProcessState();
}
BENCHMARK(BM_TimeManagerUpdate1000Timers);

}  // namespace
