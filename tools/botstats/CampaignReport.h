#pragma once
// What the campaigns add up to, per level band and policy: win rate, mean start grade,
// coins held and upgrade levels at the start, written as the campaign part of the bot
// result table. The bands are the AI's difficulty bands (cfg/aiLevelData) cut to the
// campaign's levels, so a designer reads each band of opponents on its own.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/botstats/Campaign.h"

namespace botstats {

// Levels first to last, inclusive.
struct LevelBand {
    int first = 1;
    int last = 1;
    std::string Name() const;  // "1-5", or "7" for one level
    bool Holds(int level) const { return first <= level && level <= last; }
};

// The [levelMin, levelMax] ranges of the AI band file under `dataRoot` (cfg/aiLevelData.json),
// in file order; nothing, with the file and the problem in `problem`, when it cannot be read.
std::optional<std::vector<LevelBand>> ReadAiBands(const std::filesystem::path& dataRoot, std::string& problem);
// The bands cut to [first, last]; bands outside it are left out.
std::vector<LevelBand> BandsWithin(const std::vector<LevelBand>& bands, int first, int last);

// The races of some campaigns added up. Means over the races counted; grades over the races
// that started.
struct CampaignSummary {
    int races = 0;
    int wins = 0;
    int started = 0;
    double gradeSum = 0.0;
    double goldSum = 0.0;
    double accelerationSum = 0.0;
    double topSpeedSum = 0.0;

    void Add(const CampaignRace& race);
    double winRate() const { return races == 0 ? 0.0 : static_cast<double>(wins) / races; }
    double meanGrade() const { return started == 0 ? 0.0 : gradeSum / started; }
    double meanGold() const { return races == 0 ? 0.0 : goldSum / races; }
    double meanAcceleration() const { return races == 0 ? 0.0 : accelerationSum / races; }
    double meanTopSpeed() const { return races == 0 ? 0.0 : topSpeedSum / races; }
};

// The win rate of each policy in each band (policies in the order given, bands in order);
// a band a policy never reached has no races (rate 0, races 0).
struct BandRates {
    std::vector<std::string> policies;
    std::vector<LevelBand> bands;
    std::vector<std::vector<CampaignSummary>> summaries;  // [policy][band]
};
BandRates RatesByBand(const std::vector<CampaignRace>& races, const std::vector<std::string>& policies,
                      const std::vector<LevelBand>& bands);

struct CampaignHeader {
    int firstLevel = 1;
    int lastLevel = 50;
    int raceCap = 200;
    std::string picture;  // the picture's file name beside the report; "" = none
};

// The campaign part of the report (Markdown, from a "## Campaign" heading on).
std::string WriteCampaignReport(const std::vector<CampaignRace>& races, const std::vector<std::string>& policies,
                                const std::vector<LevelBand>& bands, const CampaignHeader& header);

}  // namespace botstats
