/*
 * Turns the list of campaign races into Markdown and supplies the level bands its tables are split
 * by. Bands are read from the data folder and can be cut to a level range; the report takes them
 * as given. Races are then sorted into a policy by band grid of running sums, from which rates and
 * means are worked out only when a table is written. The grid keeps the order of the policies and
 * bands passed in, so the same indexes address a name, a band and its summary throughout.
 */
#include "tools/botstats/CampaignReport.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tools/botstats/BotStats.h"

namespace botstats {
namespace {

// Takes a fraction, not a percentage: 0.456 becomes "45.6 %".
std::string Percent(double rate) { return fmt::format("{:.1f} %", rate * 100.0); }

}  // namespace

std::string LevelBand::Name() const { return first == last ? fmt::format("{}", first) : fmt::format("{}-{}", first, last); }

// Stops at the first bad row and returns nothing rather than a partial list, so a caller never
// works with some bands missing. An empty array is accepted and gives an empty list.
std::optional<std::vector<LevelBand>> ReadAiBands(const std::filesystem::path& dataRoot, std::string& problem) {
    const std::filesystem::path file = dataRoot / "cfg" / "aiLevelData.json";
    std::ifstream in(file);
    if (!in) {
        problem = fmt::format("{}: cannot be read", file.string());
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which is not an array,
    // so malformed JSON ends in the same message as a wrong top-level type.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_array()) {
        problem = fmt::format("{}: expects an array of AI bands", file.string());
        return std::nullopt;
    }
    std::vector<LevelBand> bands;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& row = json[i];
        // The order of the tests matters: `row` is const, and indexing a const object by a key it
        // lacks is not allowed, so contains() has to come before the type checks.
        if (!row.is_object() || !row.contains("levelMin") || !row.contains("levelMax") ||
            !row["levelMin"].is_number_integer() || !row["levelMax"].is_number_integer()) {
            problem = fmt::format("{}: [{}]: expects integers levelMin and levelMax", file.string(), i);
            return std::nullopt;
        }
        bands.push_back({row["levelMin"].get<int>(), row["levelMax"].get<int>()});
    }
    return bands;
}

std::vector<LevelBand> BandsWithin(const std::vector<LevelBand>& bands, int first, int last) {
    std::vector<LevelBand> cut;
    for (const LevelBand& band : bands) {
        // Intersects the two ranges. Cutting to 3-7 turns 1-5 into 3-5 and 6-10 into 6-7, while
        // 11-15 becomes 11-7, which is empty and dropped by the test below.
        const LevelBand part{std::max(band.first, first), std::min(band.last, last)};
        if (part.first <= part.last) cut.push_back(part);
    }
    return cut;
}

void CampaignSummary::Add(const CampaignRace& race) {
    ++races;
    // Rank 0 is first place. The rank counts only for a finished race; an unfinished one still
    // raises `races`, so it lowers the win rate like a loss.
    if (race.finished && race.rank == 0) ++wins;
    // A negative grade marks a race without a start grade. Such a race stays out of both the sum
    // and its divisor `started`, so grades 0 and 2 plus one ungraded race average 1.0.
    if (race.grade >= 0) {
        ++started;
        gradeSum += race.grade;
    }
    goldSum += race.gold;
    accelerationSum += race.acceleration;
    topSpeedSum += race.topSpeed;
}

// Scans all races once per policy. Races whose policy is not listed, or whose level lies in no
// band, are left out; a level lying in two overlapping bands would count in both.
BandRates RatesByBand(const std::vector<CampaignRace>& races, const std::vector<std::string>& policies,
                      const std::vector<LevelBand>& bands) {
    BandRates rates{policies, bands, {}};
    for (const std::string& policy : policies) {
        // One summary per band from the start, even when the policy has no races, so that
        // summaries[p][b] is valid for every listed policy and band.
        std::vector<CampaignSummary> row(bands.size());
        for (const CampaignRace& race : races) {
            if (race.policy != policy) continue;
            for (std::size_t b = 0; b < bands.size(); ++b) {
                if (bands[b].Holds(race.level)) row[b].Add(race);
            }
        }
        rates.summaries.push_back(std::move(row));
    }
    return rates;
}

std::string WriteCampaignReport(const std::vector<CampaignRace>& races, const std::vector<std::string>& policies,
                                const std::vector<LevelBand>& bands, const CampaignHeader& header) {
    // The set removes repeats and sorts the seeds. It covers all races passed in, including those
    // of policies that are not listed.
    std::set<int> seedSet;
    for (const CampaignRace& race : races) seedSet.insert(race.seed);
    const std::string seedText = RangeText({seedSet.begin(), seedSet.end()});
    const BandRates rates = RatesByBand(races, policies, bands);

    std::string md;
    md += fmt::format("\n## Campaign: levels {}-{}, seeds {}\n\n", header.firstLevel, header.lastLevel, seedText);
    // The arguments are numbered because the last level, {1}, appears twice in the text.
    md += fmt::format(
        "One profile per policy and seed plays the levels {0} to {1} in order, as a player does: a win moves on,\n"
        "a loss replays the level. Races start from the race window's gauge (the bot taps it; smart times the\n"
        "needle for a perfect start). Between races `smart` buys upgrades (the cheaper of acceleration and top\n"
        "speed while its coins cover one; never offline income); the other policies buy nothing. A race that\n"
        "does not finish is restarted with the race window's restart button and counts as a loss; a campaign\n"
        "ends with a win on level {1} or after {2} races. Bands are the AI's difficulty bands\n"
        "(data/cfg/aiLevelData.json). Grade is the start grade (0 perfect, 2 slowest); coins held and upgrade\n"
        "levels are at each race's start.\n\n",
        header.firstLevel, header.lastLevel, header.raceCap);
    if (!header.picture.empty()) md += fmt::format("![Campaign win rate per band]({})\n\n", header.picture);

    md += "| policy | campaigns | won the last level | mean races | mean highest level raced |\n";
    md += "|---|---:|---:|---:|---:|\n";
    for (const std::string& policy : policies) {
        // Keyed by seed, since one policy and one seed make one campaign. `highest` and `count`
        // are filled for the same races, so every seed in `count` is also found in `highest`.
        std::map<int, int> highest;
        std::map<int, int> count;
        std::set<int> completed;
        for (const CampaignRace& race : races) {
            if (race.policy != policy) continue;
            // operator[] starts a new seed at 0, which the first race's level replaces.
            highest[race.seed] = std::max(highest[race.seed], race.level);
            ++count[race.seed];
            if (race.level == header.lastLevel && race.finished && race.rank == 0) completed.insert(race.seed);
        }
        double raceSum = 0.0;
        double levelSum = 0.0;
        for (const auto& [seed, n] : count) {
            raceSum += n;
            levelSum += highest[seed];
        }
        // Each campaign weighs the same whatever its length: two campaigns of 60 and 80 races give
        // a mean of 70.0. A policy without races shows 0 campaigns and 0.0 means instead of
        // dividing by zero.
        const double campaigns = static_cast<double>(count.size());
        md += fmt::format("| {} | {} | {} | {:.1f} | {:.1f} |\n", policy, count.size(), completed.size(),
                          campaigns > 0 ? raceSum / campaigns : 0.0, campaigns > 0 ? levelSum / campaigns : 0.0);
    }

    md += fmt::format("\n### Campaign win rate by band: seeds {}\n\n", seedText);
    md += "| policy |";
    // Grows by one cell per band along with the header row, because a Markdown table needs as many
    // rule cells as columns.
    std::string rule = "|---|";
    for (const LevelBand& band : bands) {
        md += fmt::format(" {} |", band.Name());
        rule += "---:|";
    }
    md += "\n" + rule + "\n";
    for (std::size_t p = 0; p < policies.size(); ++p) {
        md += fmt::format("| {} |", policies[p]);
        for (const CampaignSummary& s : rates.summaries[p]) {
            // The dash keeps a band that was never raced apart from one where every race was lost,
            // which shows 0.0 %.
            md += s.races == 0 ? " - |" : fmt::format(" {} |", Percent(s.winRate()));
        }
        md += "\n";
    }

    for (std::size_t p = 0; p < policies.size(); ++p) {
        md += fmt::format("\n### Campaign, {}: seeds {}\n\n", policies[p], seedText);
        md += "| levels | races | win rate | mean grade | mean coins held | mean acceleration level | "
              "mean top-speed level |\n";
        md += "|---|---:|---:|---:|---:|---:|---:|\n";
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const CampaignSummary& s = rates.summaries[p][b];
            if (s.races == 0) {
                md += fmt::format("| {} | 0 | - | - | - | - | - |\n", bands[b].Name());
                continue;
            }
            md += fmt::format("| {} | {} | {} | {:.2f} | {:.0f} | {:.1f} | {:.1f} |\n", bands[b].Name(), s.races,
                              Percent(s.winRate()), s.meanGrade(), s.meanGold(), s.meanAcceleration(),
                              s.meanTopSpeed());
        }
    }
    return md;
}

}  // namespace botstats
