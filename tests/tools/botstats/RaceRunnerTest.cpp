// The race tasks of a statistics run, their sharing among workers, and the result lines
// workers hand back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tools/botstats/RaceRunner.h"
#include "tools/botstats/WorkerPool.h"

namespace botstats {
namespace {

// Policy is the outermost loop and level the innermost. With 2 seeds and 3 levels the seed changes
// every 3 tasks and the policy every 6, so task 3 is the first of seed 2 and task 6 the first of
// smart.
TEST(Tasks, EveryPolicySeedAndLevelOnceInNestingOrder) {
    const std::vector<RaceTask> tasks = AllTasks({"none", "smart"}, {1, 2}, {3, 4, 5});
    ASSERT_EQ(tasks.size(), 12u);
    EXPECT_EQ(tasks[0].policy, "none");
    EXPECT_EQ(tasks[0].seed, 1);
    EXPECT_EQ(tasks[0].level, 3);
    EXPECT_EQ(tasks[3].seed, 2);
    EXPECT_EQ(tasks[6].policy, "smart");
    EXPECT_EQ(tasks[11].level, 5);
}

TEST(Tasks, WorkersShareThemWithoutGapsOrOverlap) {
    const std::vector<RaceTask> tasks = AllTasks({"none", "hold", "smart"}, {1, 2, 3}, {1, 2, 3, 4, 5});
    // There are 3 * 3 * 5 = 45 tasks. 2 and 7 don't divide them evenly, 45 has as many workers as
    // tasks, and 50 must leave some workers with nothing to do.
    for (int workers : {1, 2, 3, 7, 45, 50}) {
        std::set<std::tuple<std::string, int, int>> seen;
        std::size_t total = 0;
        for (int k = 0; k < workers; ++k) {
            for (const RaceTask& t : TasksOf(tasks, k, workers)) {
                seen.insert({t.policy, t.seed, t.level});
                ++total;
            }
        }
        // Both checks are needed: a task handed out twice raises the total but not the set, and a
        // missing one makes the set too small.
        EXPECT_EQ(total, tasks.size()) << workers << " workers";
        EXPECT_EQ(seen.size(), tasks.size()) << workers << " workers";
    }
}

TEST(Policies, TheHarnessBotsAndThePerson) {
    for (const char* name : {"none", "hold", "smart", "random", "person"}) EXPECT_TRUE(KnownPolicy(name)) << name;
    // Names must match exactly, upper and lower case included, and an empty name is refused.
    for (const char* name : {"off", "", "Smart", "clever"}) EXPECT_FALSE(KnownPolicy(name)) << name;
}

// Covers the -1 markers of an unfinished race as well as plain results.
TEST(ResultLines, RoundTrip) {
    const std::vector<RaceRecord> races{
        {"smart", 3, 12, true, 0, 7, 115, 24.31},
        {"none", 10, 50, false, -1, -1, 0, 0.0},
        {"random", 1, 1, true, 3, 0, 80, 41.07},
    };
    for (const RaceRecord& race : races) {
        const std::string line = FormatRecord(race);
        const auto back = ParseRecord(line);
        ASSERT_TRUE(back) << line;
        EXPECT_EQ(back->policy, race.policy);
        EXPECT_EQ(back->seed, race.seed);
        EXPECT_EQ(back->level, race.level);
        EXPECT_EQ(back->finished, race.finished);
        EXPECT_EQ(back->rank, race.rank);
        EXPECT_EQ(back->slot, race.slot);
        EXPECT_EQ(back->coins, race.coins);
        // An exact comparison, so the line has to carry enough digits for the time to read back as
        // the same double.
        EXPECT_EQ(back->time, race.time) << line;
    }
    EXPECT_EQ(FormatRecord(races[0]), "race smart 3 12 1 0 7 115 24.31");
}

// In order: nothing at all, a missing last field, a wrong first word, a finished flag other than 0
// or 1, a surplus word, and a seed that isn't a number.
TEST(ResultLines, BrokenLinesAreRefused) {
    for (const char* line : {"", "race smart 3 12 1 0 7 115", "rice smart 3 12 1 0 7 115 24.31",
                             "race smart 3 12 2 0 7 115 24.31", "race smart 3 12 1 0 7 115 24.31 extra",
                             "race smart x 12 1 0 7 115 24.31"}) {
        EXPECT_FALSE(ParseRecord(line)) << "'" << line << "'";
    }
}

}  // namespace
}  // namespace botstats
