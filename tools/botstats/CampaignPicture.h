#pragma once
// The picture of the campaign: the win rate of each policy in each level band as grouped
// bars (0 to 100 %), with the bands under the groups, a legend of the policies and dashed
// lines at 70 % and 40 %, written as a PNG. Text comes from a built-in bitmap font.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/botstats/CampaignReport.h"
#include "tools/botstats/EconomyReport.h"

namespace botstats {

// An RGB image, row-major from the top-left.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    std::uint32_t At(int x, int y) const;  // 0xRRGGBB
};

// The colour each policy's bars get, by its position in the list.
std::uint32_t PolicyColour(std::size_t index);

Picture DrawCampaign(const BandRates& rates);

// The economy beside it: the coins each campaign name earned per race in each band, as
// grouped bars from 0 to a round number above the highest.
Picture DrawEconomy(const std::vector<std::string>& names, const std::vector<LevelBand>& bands,
                    const std::vector<std::vector<EconomySummary>>& table);

// Writes the picture as a PNG; false, with the file named in `problem`, when it cannot.
bool WritePng(const Picture& picture, const std::filesystem::path& file, std::string& problem);

}  // namespace botstats
