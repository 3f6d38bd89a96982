/*
 * Spreads a list of races over copies of a program and gathers their results. RunWorkers starts
 * each worker with its index, the worker count and an output file of its own in a fresh temporary
 * folder, waits for them all, then reads the files. The results are put back in the order of
 * `tasks`, so the answer does not depend on which worker ran what. One failed worker, unreadable
 * line or missing race fails the whole run.
 */
#include "tools/botstats/WorkerPool.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <system_error>
#include <tuple>

#include <fmt/format.h>

extern char** environ;

namespace botstats {
namespace {

namespace fs = std::filesystem;

using TaskKey = std::tuple<std::string, int, int>;

TaskKey KeyOf(const std::string& policy, int seed, int level) { return {policy, seed, level}; }

}  // namespace

std::vector<RaceTask> TasksOf(const std::vector<RaceTask>& tasks, int index, int count) {
    std::vector<RaceTask> mine;
    if (count < 1) return mine;
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // Deals the tasks out like cards: of 7 tasks, index 1 of 3 gets tasks 1 and 4. The shares
        // cover every task once only if all workers build the same list in the same order.
        if (static_cast<int>(i % static_cast<std::size_t>(count)) == index) mine.push_back(tasks[i]);
    }
    return mine;
}

std::optional<std::vector<RaceRecord>> RunWorkers(const fs::path& program, const std::vector<std::string>& args,
                                                  const std::vector<RaceTask>& tasks, int workers,
                                                  std::string& problem) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "roll_botstats-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) {
        problem = "cannot create a temporary folder for the workers' results";
        return std::nullopt;
    }
    const fs::path folder = pattern;

    std::vector<pid_t> pids;
    std::vector<fs::path> outs;
    for (int k = 0; k < workers; ++k) {
        outs.push_back(folder / fmt::format("worker{}.txt", k));
        std::vector<std::string> argv{program.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.insert(argv.end(), {"--worker-index", std::to_string(k), "--worker-count", std::to_string(workers),
                                 "--worker-out", outs.back().string()});
        std::vector<char*> raw;
        // Takes the pointers only once argv is complete, because a growing vector moves its
        // strings and would leave them dangling.
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, raw.data(), environ) != 0) {
            problem = fmt::format("cannot start the worker {}", program.string());
            break;
        }
        pids.push_back(pid);
    }
    // `problem` must come in empty: text already in it counts as a failed start.
    bool failed = !problem.empty();
    for (std::size_t k = 0; k < pids.size(); ++k) {
        int status = 0;
        // Workers already started are waited for even when a later one could not start, so none is
        // still writing when the folder is removed. The exit status means something only after
        // WIFEXITED.
        if (waitpid(pids[k], &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            if (problem.empty()) problem = fmt::format("worker {} failed (see its messages above)", k);
            failed = true;
        }
    }

    std::map<TaskKey, RaceRecord> results;
    if (!failed) {
        for (const fs::path& out : outs) {
            std::ifstream in(out);
            std::string line;
            while (std::getline(in, line)) {
                const std::optional<RaceRecord> race = ParseRecord(line);
                if (!race) {
                    problem = fmt::format("{}: unreadable result line '{}'", out.string(), line);
                    failed = true;
                    break;
                }
                // A race reported twice keeps the record read last.
                results[KeyOf(race->policy, race->seed, race->level)] = *race;
            }
        }
    }
    fs::remove_all(folder, ec);
    if (failed) return std::nullopt;

    std::vector<RaceRecord> ordered;
    ordered.reserve(tasks.size());
    for (const RaceTask& task : tasks) {
        auto it = results.find(KeyOf(task.policy, task.seed, task.level));
        // A worker that exits with 0 but leaves out a race, or writes no file, is caught here.
        if (it == results.end()) {
            problem = fmt::format("no result for policy {} seed {} level {}", task.policy, task.seed, task.level);
            return std::nullopt;
        }
        ordered.push_back(it->second);
    }
    return ordered;
}

}  // namespace botstats
