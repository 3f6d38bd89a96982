/*
 * Works out what each campaign gained and paid in each level band and writes it as a Markdown
 * table. The races carry running totals taken at their start, so a race's own share is the
 * difference to the following race of the same campaign. That is why the races are first sorted
 * into campaign order. The resulting grid of names by bands holds plain sums and counts, which the
 * writer divides into means per race and per campaign.
 */
#include "tools/botstats/EconomyReport.h"

#include <algorithm>
#include <set>
#include <tuple>

#include <fmt/format.h>

namespace botstats {
namespace {

// `any` tells whether a mean exists at all; a dash keeps "nothing measured" apart from a measured
// 0.0.
std::string Mean(double value, bool any) { return any ? fmt::format("{:.1f}", value) : std::string("-"); }

}  // namespace

std::vector<std::vector<EconomySummary>> EconomyByBand(const std::vector<CampaignRace>& races,
                                                       const std::vector<std::string>& names,
                                                       const std::vector<LevelBand>& bands) {
    // Sorted on a copy, as the caller's list is const. Policy, seed and race number as the key put
    // each campaign's races side by side in the order raced, which the look at ordered[i + 1]
    // below relies on.
    std::vector<CampaignRace> ordered = races;
    std::sort(ordered.begin(), ordered.end(), [](const CampaignRace& a, const CampaignRace& b) {
        return std::tie(a.policy, a.seed, a.race) < std::tie(b.policy, b.seed, b.race);
    });
    std::vector<std::vector<EconomySummary>> table(names.size(), std::vector<EconomySummary>(bands.size()));
    // Seeds seen per cell. A set, because a campaign usually races a band many times but must
    // count once in `campaigns`.
    std::vector<std::vector<std::set<int>>> seeds(names.size(), std::vector<std::set<int>>(bands.size()));
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const CampaignRace& race = ordered[i];
        const auto name = std::find(names.begin(), names.end(), race.policy);
        // The first band holding the level takes the race, so even with overlapping bands a race
        // is counted in one band only.
        const auto band = std::find_if(bands.begin(), bands.end(), [&](const LevelBand& b) { return b.Holds(race.level); });
        // A skipped race adds nothing itself, but it can still be the `next` of the race before
        // it, so leaving the listed bands does not lose that race's charge.
        if (name == names.end() || band == bands.end()) continue;
        const std::size_t n = static_cast<std::size_t>(name - names.begin());
        const std::size_t b = static_cast<std::size_t>(band - bands.begin());
        EconomySummary& s = table[n][b];
        ++s.races;
        seeds[n][b].insert(race.seed);
        if (i + 1 >= ordered.size()) continue;
        const CampaignRace& next = ordered[i + 1];
        // The following entry belongs to another campaign, so this was the campaign's last race.
        // It stays in `races` but not in `charged`, since there is no later total to subtract
        // from.
        if (next.policy != race.policy || next.seed != race.seed) continue;
        ++s.charged;
        // With 100 coins earned in total at the start of race 3 and 180 at the start of race 4,
        // race 3 is charged 80. The amount goes to the band of race 3 even if race 4 is in the
        // next band.
        s.earned += next.earned - race.earned;
        s.spent += next.spent - race.spent;
        // Upgrade levels of both kinds are added up: going from 2 and 3 to 3 and 5 counts as 3.
        s.upgrades += (next.acceleration - race.acceleration) + (next.topSpeed - race.topSpeed);
        s.skins += next.skins - race.skins;
        s.chests += next.chests - race.chests;
        s.bestPrizes += next.bestPrizes - race.bestPrizes;
    }
    for (std::size_t n = 0; n < names.size(); ++n) {
        for (std::size_t b = 0; b < bands.size(); ++b) table[n][b].campaigns = static_cast<int>(seeds[n][b].size());
    }
    return table;
}

std::string WriteEconomyReport(const std::vector<CampaignRace>& races, const std::vector<std::string>& names,
                               const std::vector<LevelBand>& bands, const std::string& picture) {
    const auto table = EconomyByBand(races, names, bands);
    std::string md;
    md += "\n### Campaign economy by band\n\n";
    md += "What each profile gained and paid while racing a band. A name with `+watch` takes every video offer\n"
          "(`--ads watch`: doubled coins, the chests' three more keys, the coin offers), a plain one takes the\n"
          "plain option of every window. Each race is charged what changed from its start to the next race's\n"
          "start: its finish window (coins, the collection skin, the key chests) and the purchases before the\n"
          "next race. Per race: means over the races charged; per campaign: the band's totals over the\n"
          "campaigns that raced in it; races per upgrade level or skin: races charged over those gained.\n\n";
    if (!picture.empty()) md += fmt::format("![Campaign coins earned per race per band]({})\n\n", picture);
    md += "| campaign | levels | races | coins earned / race | coins spent / race | upgrade levels / campaign | "
          "races / upgrade level | skins / campaign | races / skin | chests / campaign | best prizes / campaign |\n";
    md += "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (std::size_t n = 0; n < names.size(); ++n) {
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const EconomySummary& s = table[n][b];
            // Unlike the win rate tables, bands without races get no row here.
            if (s.races == 0) continue;
            // False when the only races in the band were the last of their campaigns; the row then
            // shows its race count and dashes.
            const bool any = s.charged > 0;
            md += fmt::format("| {} | {} | {} | {} | {} | {} | {} | {} | {} | {} | {} |\n", names[n], bands[b].Name(),
                              s.races, any ? fmt::format("{:.0f}", s.perRace(s.earned)) : "-",
                              any ? fmt::format("{:.0f}", s.perRace(s.spent)) : "-",
                              Mean(s.perCampaign(s.upgrades), any),
                              s.upgrades > 0 ? fmt::format("{:.1f}", s.racesPer(s.upgrades)) : "-",
                              Mean(s.perCampaign(s.skins), any),
                              s.skins > 0 ? fmt::format("{:.1f}", s.racesPer(s.skins)) : "-",
                              Mean(s.perCampaign(s.chests), any), Mean(s.perCampaign(s.bestPrizes), any));
        }
    }
    return md;
}

}  // namespace botstats
