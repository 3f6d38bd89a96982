#pragma once
// The races behind the bot statistics: one headless race per policy x seed x level, run
// here or spread over worker processes (the engine's global state allows one race at a
// time per process), and the one-line text form in which workers hand results back.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/botstats/BotStats.h"

namespace botstats {

// One race to run.
struct RaceTask {
    std::string policy;
    int seed = 0;
    int level = 0;
};

struct RunSettings {
    std::filesystem::path dataRoot;  // packaged data
    double maxSeconds = 300.0;       // simulated seconds a race may take
    double stallSeconds = 10.0;      // seconds without progress after which a race is given up
};

// Every policy x seed x level, in that nesting order.
std::vector<RaceTask> AllTasks(const std::vector<std::string>& policies, const std::vector<int>& seeds,
                               const std::vector<int>& levels);

// The policies a race can be played by.
bool KnownPolicy(const std::string& policy);

// Runs one race in this process; on a race that cannot be built, nothing and the reason in
// `problem`.
std::optional<RaceRecord> RunRace(const RaceTask& task, const RunSettings& settings, std::string& problem);

// "race smart 3 12 1 0 7 115 24.31": policy, seed, level, finished, rank, slot, coins, time.
std::string FormatRecord(const RaceRecord& race);
std::optional<RaceRecord> ParseRecord(const std::string& line);

}  // namespace botstats
