#pragma once
// Spreads races and campaigns over worker processes: the engine keeps global state, so each
// process runs one race at a time, and several processes run side by side. Each worker is
// this program started again with the worker options; it runs every n-th race task and
// every n-th campaign and writes one result line per race to its own file, which the parent
// reads as they come (to show progress) and in full once all have exited.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/botstats/Campaign.h"
#include "tools/botstats/RaceRunner.h"

namespace botstats {

// Worker options: this worker's index (0 .. count - 1), the number of workers and the
// file its result lines go to.
struct WorkerPart {
    int index = 0;
    int count = 1;
    std::filesystem::path out;
};

// The tasks a worker runs: those whose position modulo `count` is `index`.
template <class Task>
std::vector<Task> TasksOf(const std::vector<Task>& tasks, int index, int count) {
    std::vector<Task> mine;
    if (count < 1) return mine;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (static_cast<int>(i % static_cast<std::size_t>(count)) == index) mine.push_back(tasks[i]);
    }
    return mine;
}

// What the workers handed back: the race tasks' results in task order, and every campaign
// race in campaign order, race by race.
struct Gathered {
    std::vector<RaceRecord> races;
    std::vector<CampaignRace> campaign;
};

// How far the workers are, now and then while they run.
struct Progress {
    std::size_t races = 0;           // race task results so far
    std::size_t campaignRaces = 0;   // campaign races so far
};
using ProgressHook = std::function<void(const Progress&)>;

// Runs `workers` copies of `program` with `args` plus the worker options and gathers their
// results. Nothing, with the reason in `problem`, when a worker fails, a line cannot be
// read or a race task has no result. `progress` (if set) is called every second or so.
std::optional<Gathered> RunWorkers(const std::filesystem::path& program, const std::vector<std::string>& args,
                                   const std::vector<RaceTask>& tasks, const std::vector<CampaignTask>& campaigns,
                                   int workers, std::string& problem, const ProgressHook& progress = {});

}  // namespace botstats
