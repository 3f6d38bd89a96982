/*
 * Spreads the races over several processes of one program and collects what they write. Each
 * worker gets its index, the worker count and its own result file in a fresh temporary folder. The
 * parent polls until all started workers have ended, then reads the files into maps and removes
 * the folder. The output is rebuilt from the maps in the order of the requested tasks and
 * campaigns, so it does not depend on which worker ran what or finished first.
 */
#include "tools/botstats/WorkerPool.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <system_error>
#include <thread>
#include <tuple>

#include <fmt/format.h>

// POSIX leaves declaring this variable to the program. It is handed to posix_spawn so the workers
// inherit the parent's environment.
extern char** environ;

namespace botstats {
namespace {

namespace fs = std::filesystem;

using TaskKey = std::tuple<std::string, int, int>;

// The third number is the level for single races but the race number within the campaign for
// campaign races, where a level can repeat.
TaskKey KeyOf(const std::string& policy, int seed, int level) { return {policy, seed, level}; }

// Result lines written so far to the workers' files, by kind.
Progress Count(const std::vector<fs::path>& outs) {
    // Reads every file from the start on each call. A file its worker has not created yet simply
    // adds nothing.
    Progress progress;
    for (const fs::path& out : outs) {
        std::ifstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            // rfind with position 0 can match only at the start of the line, so this is a prefix
            // test.
            if (line.rfind("race ", 0) == 0) ++progress.races;
            if (line.rfind("campaign ", 0) == 0) ++progress.campaignRaces;
        }
    }
    return progress;
}

}  // namespace

// `problem` must be empty on entry, because text in it is taken as a failed start after the spawn
// loop.
std::optional<Gathered> RunWorkers(const fs::path& program, const std::vector<std::string>& args,
                                   const std::vector<RaceTask>& tasks, const std::vector<CampaignTask>& campaigns,
                                   int workers, std::string& problem, const ProgressHook& progress) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "roll_botstats-XXXXXX").string();
    // mkdtemp replaces the six X in place and creates the folder, so `pattern` holds the real path
    // only after this call.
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
        // posix_spawn wants a null-terminated array of char pointers. They point into the strings
        // of `argv`, which must not change or go away before the call.
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, raw.data(), environ) != 0) {
            problem = fmt::format("cannot start the worker {}", program.string());
            // Stops starting more workers but does not return: those already running are still
            // waited for below, so the folder is not removed under them.
            break;
        }
        pids.push_back(pid);
    }
    bool failed = !problem.empty();
    std::vector<bool> done(pids.size(), false);
    auto lastShown = std::chrono::steady_clock::now();
    while (std::find(done.begin(), done.end(), false) != done.end()) {
        for (std::size_t k = 0; k < pids.size(); ++k) {
            if (done[k]) continue;
            int status = 0;
            // WNOHANG makes waitpid return 0 at once while the worker runs, so one slow worker
            // does not hold up the check of the others.
            const pid_t ended = waitpid(pids[k], &status, WNOHANG);
            if (ended == 0) continue;
            done[k] = true;
            // A waitpid error also counts as ended, otherwise the loop would never finish. A
            // worker stopped by a signal fails too, as it has no exit code. The first message is
            // kept, and the other workers run to their end.
            if (ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                if (problem.empty()) problem = fmt::format("worker {} failed (see its messages above)", k);
                failed = true;
            }
        }
        // Checked again so that no pause follows the end of the last worker.
        if (std::find(done.begin(), done.end(), false) == done.end()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The loop polls about ten times a second, but the hook runs at most once a second, since
        // each count reads all the files again.
        if (progress && std::chrono::steady_clock::now() - lastShown >= std::chrono::seconds(1)) {
            lastShown = std::chrono::steady_clock::now();
            progress(Count(outs));
        }
    }

    std::map<TaskKey, RaceRecord> results;
    std::map<TaskKey, CampaignRace> campaignRaces;  // (policy, seed, race)
    // Read only after every worker has exited with 0, so no file is still being written. A
    // repeated key keeps the line read last.
    if (!failed) {
        for (const fs::path& out : outs) {
            std::ifstream in(out);
            std::string line;
            while (std::getline(in, line) && !failed) {
                if (const std::optional<RaceRecord> race = ParseRecord(line)) {
                    results[KeyOf(race->policy, race->seed, race->level)] = *race;
                } else if (const std::optional<CampaignRace> step = ParseCampaignRace(line)) {
                    campaignRaces[KeyOf(step->policy, step->seed, step->race)] = *step;
                } else {
                    problem = fmt::format("{}: unreadable result line '{}'", out.string(), line);
                    failed = true;
                }
            }
        }
    }
    // Runs on failure as well, so the folder does not stay behind. Passing `ec` keeps a failed
    // removal from throwing and losing the results.
    fs::remove_all(folder, ec);
    if (failed) return std::nullopt;

    Gathered gathered;
    gathered.races.reserve(tasks.size());
    for (const RaceTask& task : tasks) {
        auto it = results.find(KeyOf(task.policy, task.seed, task.level));
        // Each single race asked for must have a result; one gap fails the whole run.
        if (it == results.end()) {
            problem = fmt::format("no result for policy {} seed {} level {}", task.policy, task.seed, task.level);
            return std::nullopt;
        }
        gathered.races.push_back(it->second);
    }
    for (const CampaignTask& campaign : campaigns) {
        // Keys sort by policy, then seed, then race number, so a campaign's races lie together.
        // The walk starts at race number 0 and stops at the first key of another policy or seed,
        // giving them in the order raced.
        for (auto it = campaignRaces.lower_bound(KeyOf(campaign.policy, campaign.seed, 0));
             it != campaignRaces.end() && std::get<0>(it->first) == campaign.policy &&
             std::get<1>(it->first) == campaign.seed;
             ++it) {
            gathered.campaign.push_back(it->second);
        }
    }
    return gathered;
}

}  // namespace botstats
