#pragma once
// What the campaigns' profiles gained and paid per level band: coins earned and spent per
// race, upgrade levels, skins, key chests and best prizes, written as the economy part of
// the bot result table, so a designer reads how many races each purchase takes.
#include <string>
#include <vector>

#include "tools/botstats/Campaign.h"
#include "tools/botstats/CampaignReport.h"

namespace botstats {

// One campaign name's economy in one band. Each race is charged what changed from its start
// to the next race's start of the same campaign (its finish window, chests and the purchases
// before the next race); a campaign's last race has no next and counts in `races` only.
struct EconomySummary {
    int races = 0;
    int charged = 0;  // races with a next race
    double earned = 0.0;
    double spent = 0.0;
    double upgrades = 0.0;  // acceleration and top-speed levels bought
    double skins = 0.0;
    double chests = 0.0;
    double bestPrizes = 0.0;
    int campaigns = 0;  // campaigns that raced in the band

    double perRace(double total) const { return charged == 0 ? 0.0 : total / charged; }
    double perCampaign(double total) const { return campaigns == 0 ? 0.0 : total / campaigns; }
    // Races per one of `total`; 0 when none came.
    double racesPer(double total) const { return total <= 0.0 ? 0.0 : charged / total; }
};

// [name][band], names and bands in the order given.
std::vector<std::vector<EconomySummary>> EconomyByBand(const std::vector<CampaignRace>& races,
                                                       const std::vector<std::string>& names,
                                                       const std::vector<LevelBand>& bands);

// The economy part of the report (Markdown, from a "### Campaign economy" heading on), with
// the picture's file name beside the report when `picture` is not empty.
std::string WriteEconomyReport(const std::vector<CampaignRace>& races, const std::vector<std::string>& names,
                               const std::vector<LevelBand>& bands, const std::string& picture = {});

}  // namespace botstats
