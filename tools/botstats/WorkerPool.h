#pragma once
// Spreads races over worker processes: the engine keeps global state, so each process
// runs one race at a time, and several processes run side by side. Each worker is this
// program started again with the worker options; it runs every n-th task and writes one
// result line per race to its own file, which the parent reads once all have exited.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
std::vector<RaceTask> TasksOf(const std::vector<RaceTask>& tasks, int index, int count);

// Runs `workers` copies of `program` with `args` plus the worker options and gathers their
// results in task order. Nothing, with the reason in `problem`, when a worker fails or a
// task has no result.
std::optional<std::vector<RaceRecord>> RunWorkers(const std::filesystem::path& program,
                                                  const std::vector<std::string>& args,
                                                  const std::vector<RaceTask>& tasks, int workers,
                                                  std::string& problem);

}  // namespace botstats
