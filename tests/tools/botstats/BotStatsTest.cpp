// Bot statistics on a small table of fake results: win rates, means over finished races,
// level bands, the notes a designer reads, and the rows of the written report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/botstats/BotStats.h"

namespace botstats {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Rank counts from 0, so only rank 0 is a win, and the helper is also used for races that were
// finished but lost. Coins follow from the slot: slot 8 gives 80 + 5 * 8 = 120.
RaceRecord Won(const char* policy, int seed, int level, int rank, int slot, double time) {
    return {policy, seed, level, true, rank, slot, 80 + 5 * slot, time};
}
// The -1 rank and slot mark values that don't exist. Summed by mistake they would pull the means
// down, which the tests below would show.
RaceRecord Unfinished(const char* policy, int seed, int level) { return {policy, seed, level, false, -1, -1, 0, 0.0}; }

// Two seeds on levels 1, 2 (band 1-5) and 6 (band 6-10).
std::vector<RaceRecord> Table() {
    // The expected numbers in the tests below are worked out by hand from these rows, so changing
    // one row changes several of them. Smart has ranks 0, 1, 0, 0, 0 and one unfinished race: 4
    // wins of 6.
    return {
        Won("smart", 1, 1, 0, 8, 20), Won("smart", 1, 2, 1, 6, 22), Won("smart", 1, 6, 0, 9, 30),
        Won("smart", 2, 1, 0, 7, 21), Unfinished("smart", 2, 2),    Won("smart", 2, 6, 0, 4, 34),
        Won("hold", 1, 1, 0, 5, 19),  Won("hold", 1, 2, 3, 2, 25),  Won("hold", 1, 6, 3, 1, 40),
        Won("hold", 2, 1, 1, 5, 19),  Won("hold", 2, 2, 2, 3, 24),  Won("hold", 2, 6, 3, 0, 41),
        Won("none", 1, 1, 3, 0, 30),  Won("none", 1, 2, 0, 0, 30),  Won("none", 1, 6, 3, 0, 30),
        Won("none", 2, 1, 3, 0, 30),  Won("none", 2, 2, 3, 0, 30),  Won("none", 2, 6, 3, 0, 30),
    };
}

// The win rate divides by all 6 races, the means by the 5 finished ones: the times add up to 127,
// giving 25.4, and the slots to 34, giving 6.8.
TEST(Summary, UnfinishedRacesAreLossesAndStayOutOfTheMeans) {
    const Summary s = Summarise(Table(), [](const RaceRecord& r) { return r.policy == "smart"; });
    EXPECT_EQ(s.races, 6);
    EXPECT_EQ(s.finished, 5);
    EXPECT_EQ(s.wins, 4);
    EXPECT_DOUBLE_EQ(s.winRate(), 4.0 / 6.0);
    EXPECT_DOUBLE_EQ(s.meanTime(), (20 + 22 + 30 + 21 + 34) / 5.0);
    EXPECT_DOUBLE_EQ(s.meanSlot(), (8 + 6 + 9 + 7 + 4) / 5.0);
    EXPECT_DOUBLE_EQ(s.meanRank(), 1 / 5.0);
}

TEST(Summary, NothingToSumGivesZeroesNotNaN) {
    const Summary none = Summarise(Table(), [](const RaceRecord&) { return false; });
    EXPECT_EQ(none.races, 0);
    EXPECT_EQ(none.winRate(), 0.0);
    EXPECT_EQ(none.meanTime(), 0.0);
    // A second way to divide by zero: one race was run, so the win rate has a divisor, but none
    // finished, so the means have not.
    Summary unfinished;
    unfinished.Add(Unfinished("hold", 1, 1));
    EXPECT_EQ(unfinished.races, 1);
    EXPECT_EQ(unfinished.winRate(), 0.0);
    EXPECT_EQ(unfinished.meanSlot(), 0.0);
}

// Band b holds levels 5b + 1 to 5b + 5, which puts the edges between 5 and 6 and between 50 and
// 51.
TEST(Bands, FiveLevelsEach) {
    const std::vector<std::pair<int, int>> cases{{1, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {46, 9}, {50, 9}, {51, 10}};
    for (const auto& [level, band] : cases) EXPECT_EQ(BandOf(level), band) << "level " << level;
    EXPECT_EQ(BandName(0), "1-5");
    EXPECT_EQ(BandName(1), "6-10");
    EXPECT_EQ(BandName(9), "46-50");
}

TEST(RangeText, RunsOfNumbersAreJoined) {
    EXPECT_EQ(RangeText({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "1-10");
    EXPECT_EQ(RangeText({3}), "3");
    EXPECT_EQ(RangeText({1, 2, 3, 7}), "1-3,7");
    // Input may be unsorted and hold duplicates: 5, 1, 2, 2 is read as 1, 2, 5. Two neighbours are
    // already enough for a range.
    EXPECT_EQ(RangeText({5, 1, 2, 2}), "1-2,5");
    EXPECT_EQ(RangeText({}), "");
}

// Sets the counters directly, without Add, so the time, slot and rank sums stay as a new Summary
// has them. A negative finished means that all races finished.
Summary Of(int races, int wins, int finished = -1) {
    Summary s;
    s.races = races;
    s.wins = wins;
    s.finished = finished < 0 ? races : finished;
    return s;
}

struct NotesCase {
    const char* name;
    // A list of pairs keeps the order in which the policies are given, and a policy may be absent,
    // as smart is in one case.
    std::vector<std::pair<std::string, Summary>> byPolicy;
    std::string notes;
};

void PrintTo(const NotesCase& c, std::ostream* os) { *os << c.name; }

class LevelNotesCases : public ::testing::TestWithParam<NotesCase> {};

TEST_P(LevelNotesCases, Read) { EXPECT_EQ(LevelNotes(GetParam().byPolicy), GetParam().notes); }

// The win notes shut each other out in part. With hold and smart both at 0 wins only "no bot wins"
// appears, and with hold at 3 and smart at 0 only "smart never wins", though holding did at least
// as well in both. A single win of 10 by none is enough for its note. The unfinished note is added
// after a semicolon and counts races minus finished: 10 - 7 = 3.
INSTANTIATE_TEST_SUITE_P(
    Notes, LevelNotesCases,
    ::testing::Values(
        NotesCase{"NoPolicies", {}, ""},
        NotesCase{"Balanced", {{"none", Of(10, 0)}, {"hold", Of(10, 2)}, {"smart", Of(10, 8)}}, ""},
        NotesCase{"NobodyWins", {{"none", Of(10, 0)}, {"hold", Of(10, 0)}, {"smart", Of(10, 0)}}, "no bot wins"},
        NotesCase{"SmartNeverWins", {{"hold", Of(10, 3)}, {"smart", Of(10, 0)}}, "smart never wins"},
        NotesCase{"WonWithoutInput",
                  {{"none", Of(10, 1)}, {"hold", Of(10, 0)}, {"smart", Of(10, 9)}},
                  "won without touching the screen"},
        NotesCase{"HoldAsGoodAsSmart", {{"hold", Of(10, 6)}, {"smart", Of(10, 6)}},
                  "holding wins as often as playing well"},
        NotesCase{"HoldBetterThanSmart", {{"hold", Of(10, 7)}, {"smart", Of(10, 2)}},
                  "holding wins as often as playing well"},
        NotesCase{"SmartMissingGivesNoSmartNotes", {{"hold", Of(10, 0)}, {"random", Of(10, 4)}}, ""},
        NotesCase{"Unfinished",
                  {{"none", Of(10, 0, 7)}, {"smart", Of(10, 0, 10)}},
                  "no bot wins; none: 3 of 10 races not finished"}),
    [](const ::testing::TestParamInfo<NotesCase>& param) { return std::string(param.param.name); });

class ReportTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test reads a freshly written report.
    std::string report_ = WriteReport(Table(), {"none", "hold", "smart"},
                                      {.command = "roll_botstats --levels 1,2,6 --seeds 1-2 --out x.md"});
};

TEST_F(ReportTest, SaysHowItWasMade) {
    EXPECT_THAT(report_, HasSubstr("    roll_botstats --levels 1,2,6 --seeds 1-2 --out x.md\n"));
    // The levels 1, 2 and 6 come out as "1-2,6", the joined form that RangeText gives.
    EXPECT_THAT(report_, HasSubstr("## Overall: seeds 1-2, levels 1-2,6\n"));
}

// The columns after the policy are races, win rate, mean rank, mean time, mean slot and unfinished
// races. For hold the times add up to 168 and the slots to 16, so 168 / 6 = 28.0 and 16 / 6 =
// 2.67.
TEST_F(ReportTest, OverallRowsPerPolicy) {
    EXPECT_THAT(report_, HasSubstr("| smart | 6 | 66.7 % | 0.20 | 25.4 | 6.80 | 1 |\n"));
    EXPECT_THAT(report_, HasSubstr("| hold | 6 | 16.7 % | 2.00 | 28.0 | 2.67 | 0 |\n"));
    EXPECT_THAT(report_, HasSubstr("| none | 6 | 16.7 % | 2.50 | 30.0 | 0.00 | 0 |\n"));
}

TEST_F(ReportTest, WinRateByBand) {
    EXPECT_THAT(report_, HasSubstr("| policy | 1-5 | 6-10 | all |\n"));
    // Band 1-5 holds levels 1 and 2 over two seeds, so 4 races. Smart won 2 of them; the
    // unfinished one stays in the divisor.
    EXPECT_THAT(report_, HasSubstr("| smart | 50.0 % | 100.0 % | 66.7 % |\n"));
    EXPECT_THAT(report_, HasSubstr("| hold | 25.0 % | 0.0 % | 16.7 % |\n"));
}

TEST_F(ReportTest, PerPolicyBands) {
    EXPECT_THAT(report_, HasSubstr("## hold: seeds 1-2\n"));
    EXPECT_THAT(report_, HasSubstr("| 6-10 | 2 | 0.0 % | 3.00 | 40.5 | 0.50 |\n"));
    // Four races but three finished: ranks 0, 1, 0 give 0.33, times 20, 22, 21 give 21.0 and slots
    // 8, 6, 7 give 7.00.
    EXPECT_THAT(report_, HasSubstr("| 1-5 | 4 | 50.0 % | 0.33 | 21.0 | 7.00 |\n"));  // smart's
}

// The mean time of a level runs over the finished races of all three policies together. Level 2
// has five of them: (22 + 25 + 24 + 30 + 30) / 5 = 26.2.
TEST_F(ReportTest, PerLevelRowsWithNotes) {
    EXPECT_THAT(report_, HasSubstr("| level | none | hold | smart | mean race time (s) | notes |\n"));
    EXPECT_THAT(report_, HasSubstr("| 1 | 0.0 % | 50.0 % | 100.0 % | 23.2 |  |\n"));
    EXPECT_THAT(report_, HasSubstr("| 2 | 50.0 % | 0.0 % | 0.0 % | 26.2 | smart never wins; won without touching the "
                                   "screen; smart: 1 of 2 races not finished |\n"));
    EXPECT_THAT(report_, HasSubstr("| 6 | 0.0 % | 0.0 % | 100.0 % | 34.2 |  |\n"));
}

TEST(Report, PoliciesAppearInTheOrderGivenAndOthersNotAtAll) {
    const std::string report = WriteReport(Table(), {"smart", "none"}, {.command = "x"});
    EXPECT_LT(report.find("| smart | 6 |"), report.find("| none | 6 |"));
    // The table holds six hold races, so this shows that the policy list also filters the rows.
    EXPECT_THAT(report, Not(HasSubstr("| hold |")));
    EXPECT_THAT(report, HasSubstr("| level | smart | none | mean race time (s) | notes |\n"));
}

}  // namespace
}  // namespace botstats
