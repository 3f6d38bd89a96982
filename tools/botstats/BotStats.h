#pragma once
// Bot statistics: the results of many headless races (policy x seed x level) and the
// figures a designer reads from them: win rate (rank 0), mean race time and mean slot,
// per policy, per level band of five levels and overall, and the win rate of every policy
// on every level, written as a Markdown report.
#include <functional>
#include <string>
#include <vector>

namespace botstats {

// One race of the player's wheel.
struct RaceRecord {
    std::string policy;     // the bot that played: none, hold, smart, random, person
    int seed = 0;           // run seed
    int level = 0;          // race level
    bool finished = false;  // the wheel stopped in the finish area within the time limit
    int rank = -1;          // 0 = first over the end line
    int slot = -1;          // finish slot 0-9
    int coins = 0;          // the slot's coins
    double time = 0.0;      // seconds from the start signal to the stop
};

// What a set of races adds up to. Means are over finished races; an unfinished race
// counts as a loss.
struct Summary {
    int races = 0;
    int finished = 0;
    int wins = 0;
    double timeSum = 0.0;
    double slotSum = 0.0;
    double rankSum = 0.0;

    void Add(const RaceRecord& race);
    double winRate() const { return races == 0 ? 0.0 : static_cast<double>(wins) / races; }
    double meanTime() const { return finished == 0 ? 0.0 : timeSum / finished; }
    double meanSlot() const { return finished == 0 ? 0.0 : slotSum / finished; }
    double meanRank() const { return finished == 0 ? 0.0 : rankSum / finished; }
};

Summary Summarise(const std::vector<RaceRecord>& races, const std::function<bool(const RaceRecord&)>& keep);

// Level bands of five: 1-5 is band 0, 6-10 band 1, ...
inline constexpr int kBandWidth = 5;
int BandOf(int level);
std::string BandName(int band);  // "1-5", "6-10", ...

// "1-10", "3", "1-3,7" for a sorted list of numbers.
std::string RangeText(std::vector<int> numbers);

// What the report says about how it was made.
struct ReportHeader {
    std::string command;  // the command line that regenerates the report
};

// The report: policies in the order given, levels and seeds as found in `races`.
std::string WriteReport(const std::vector<RaceRecord>& races, const std::vector<std::string>& policies,
                        const ReportHeader& header);

// The notes on one level for a designer ("smart never wins", ...), from the per-policy
// summaries of that level; empty when nothing stands out. Policies missing from the run
// give no notes.
std::string LevelNotes(const std::vector<std::pair<std::string, Summary>>& byPolicy);

}  // namespace botstats
