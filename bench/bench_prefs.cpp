// Stored settings throughput: committed SetInt writes per second to a real database file
// (each one a WAL commit with a full sync), reads, and the in-memory store for comparison.
// The file goes to ROLL_BENCH_DIR if set, else the system temporary folder; a RAM-backed
// /tmp makes the sync nearly free, so point ROLL_BENCH_DIR at a disk to see real costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace {

namespace fs = std::filesystem;

// A fresh database file in a folder of its own, removed when the benchmark ends.
class BenchDatabase {
public:
    explicit BenchDatabase(const std::string& name) {
        const char* base = std::getenv("ROLL_BENCH_DIR");
        dir_ = (base ? fs::path(base) : fs::temp_directory_path()) /
               ("roll-bench-prefs-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ok_ = engine::Prefs::Open(dir_ / "prefs.db");
    }
    ~BenchDatabase() {
        engine::Prefs::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;
    bool ok() const { return ok_; }

private:
    fs::path dir_;
    bool ok_ = false;
};

void BM_PrefsSetIntFile(benchmark::State& state) {
    BenchDatabase db("setint");
    if (!db.ok()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    int value = 0;
    for (auto _ : state) engine::Prefs::SetInt("counter", ++value);
    state.SetItemsProcessed(state.iterations());
}
// Real time: the cost is mostly the wait for the disk sync, not CPU.
BENCHMARK(BM_PrefsSetIntFile)->UseRealTime();

// A realistic mix: many different keys (the player's progress is a few hundred of them).
void BM_PrefsSetIntFileManyKeys(benchmark::State& state) {
    BenchDatabase db("setint-keys");
    if (!db.ok()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    std::string keys[256];
    for (int i = 0; i < 256; ++i) keys[i] = "level" + std::to_string(i) + "_stars";
    int i = 0;
    for (auto _ : state) {
        engine::Prefs::SetInt(keys[i & 255], i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetIntFileManyKeys)->UseRealTime();

void BM_PrefsGetIntFile(benchmark::State& state) {
    BenchDatabase db("getint");
    if (!db.ok()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    engine::Prefs::SetInt("gold", 95);
    for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::GetInt("gold"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetIntFile)->UseRealTime();

void BM_PrefsGetStringFile(benchmark::State& state) {
    BenchDatabase db("getstring");
    if (!db.ok()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    engine::Prefs::SetString("name", "Player One");
    for (auto _ : state) benchmark::DoNotOptimize(engine::Prefs::GetString("name"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetStringFile)->UseRealTime();

void BM_PrefsSetIntMemory(benchmark::State& state) {
    engine::Prefs::Close();
    int value = 0;
    for (auto _ : state) engine::Prefs::SetInt("counter", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetIntMemory);

}  // namespace
