#pragma once
// What the bots do with a video offer (--ads): take every one (the ad service's settings
// decide whether a video comes and pays) or never.
#include <optional>
#include <string_view>

namespace bot {

enum class AdsChoice { Skip, Watch };

inline constexpr std::string_view kAdsChoiceNames = "watch, skip";

inline std::optional<AdsChoice> ParseAdsChoice(std::string_view name) {
    if (name == "watch") return AdsChoice::Watch;
    if (name == "skip") return AdsChoice::Skip;
    return std::nullopt;
}

}  // namespace bot
