/*
 * Plays single races without a window and carries their results as lines of text. A task names a
 * policy, a seed and a level; running it builds the race, lets the bot for that policy act before
 * each frame, and copies the outcome into a record. Formatting and parsing are a matching pair, so
 * a change to the fields or their order in one must be made in the other.
 */
#include "tools/botstats/RaceRunner.h"

#include <sstream>

#include <fmt/format.h>

#include "game/session/bot/Autoplay.h"
#include "game/session/bot/AutoplayPolicy.h"
#include "tools/airecord/HeadlessRace.h"
#include "tools/airecord/PersonBot.h"

namespace botstats {
namespace {

constexpr const char* kPersonPolicy = "person";  // the AI path recorder's bot

}  // namespace

// The level changes fastest: policies a and b, seeds 1 and 2 and levels 5 and 6 give a/1/5, a/1/6,
// a/2/5 and so on, 8 tasks in all. An empty list for one of the three gives no tasks.
std::vector<RaceTask> AllTasks(const std::vector<std::string>& policies, const std::vector<int>& seeds,
                               const std::vector<int>& levels) {
    std::vector<RaceTask> tasks;
    for (const std::string& policy : policies) {
        for (int seed : seeds) {
            for (int level : levels) tasks.push_back({policy, seed, level});
        }
    }
    return tasks;
}

// Accepts the same names as RunRace, so a name can be checked before a race is built. The person
// bot is tested first because it is handled apart from the autoplay policies; Off parses but plays
// nothing, so it is refused.
bool KnownPolicy(const std::string& policy) {
    if (policy == kPersonPolicy) return true;
    const auto parsed = bot::ParseAutoplayPolicy(policy);
    return parsed && *parsed != bot::AutoplayPolicy::Off;
}

std::optional<RaceRecord> RunRace(const RaceTask& task, const RunSettings& settings, std::string& problem) {
    racetools::HeadlessRace race({.dataRoot = settings.dataRoot,
                                  .dataDir = {},
                                  .seed = static_cast<std::uint64_t>(task.seed),
                                  .level = task.level,
                                  .maxSeconds = settings.maxSeconds,
                                  .stallSeconds = settings.stallSeconds});
    // The constructor reports failure through problem(), so this has to be checked before a bot is
    // given the race's input and flow.
    if (!race.problem().empty()) {
        problem = race.problem();
        return std::nullopt;
    }
    std::optional<bot::RaceResult> result;
    if (task.policy == kPersonPolicy) {
        racetools::PersonBot person(static_cast<std::uint64_t>(task.seed), race.input(), race.flow());
        // The lambda holds the bot by reference, which works because Run returns before the bot
        // leaves this block.
        result = race.Run([&](double now) { person.BeforeFrame(now); });
    } else {
        const auto policy = bot::ParseAutoplayPolicy(task.policy);
        if (!policy || *policy == bot::AutoplayPolicy::Off) {
            problem = fmt::format("unknown policy '{}'", task.policy);
            return std::nullopt;
        }
        // The bot gets the same seed as the race, so the one seed in the task sets both.
        bot::Autoplay autoplay(*policy, static_cast<std::uint64_t>(task.seed), race.input(), race.flow());
        result = race.Run([&](double now) { autoplay.BeforeFrame(now); });
    }
    if (!race.problem().empty()) {
        problem = race.problem();
        return std::nullopt;
    }
    RaceRecord record;
    record.policy = task.policy;
    record.seed = task.seed;
    record.level = task.level;
    // No result is not an error here: the race ran but did not finish. The record is still
    // returned, with rank, slot, coins and time left at their defaults.
    record.finished = result.has_value();
    if (result) {
        record.rank = result->rank;
        record.slot = result->slot;
        record.coins = result->coins;
        record.time = result->time;
    }
    return record;
}

// Fields are separated by single spaces, so a policy name must be one word without blanks to be
// read back.
std::string FormatRecord(const RaceRecord& race) {
    return fmt::format("race {} {} {} {} {} {} {} {}", race.policy, race.seed, race.level, race.finished ? 1 : 0,
                       race.rank, race.slot, race.coins, race.time);
}

// Strict on purpose of telling line kinds apart: another first word, a missing or unreadable
// field, a finished flag other than 0 or 1, or extra text all give nothing. RunWorkers then tries
// the line as a campaign race.
std::optional<RaceRecord> ParseRecord(const std::string& line) {
    std::istringstream in(line);
    std::string word;
    RaceRecord race;
    int finished = 0;
    if (!(in >> word) || word != "race") return std::nullopt;
    if (!(in >> race.policy >> race.seed >> race.level >> finished >> race.rank >> race.slot >> race.coins >> race.time)) {
        return std::nullopt;
    }
    if (finished != 0 && finished != 1) return std::nullopt;
    race.finished = finished == 1;
    std::string rest;
    // Succeeds only if another word follows the time; trailing blanks alone are accepted.
    if (in >> rest) return std::nullopt;
    return race;
}

}  // namespace botstats
