#pragma once
// The per-day counters record, stored as JSON text under "dailyData" with one member per
// field, named as the field, in this order.
#include <optional>
#include <string>

namespace game {

struct DailyData {
    int dayOfYear = 0;                    // local day of the year (1..366) of the last reset
    int dailyVideo = 0;                   // daily videos left today; 5 after a reset, never below 0
    int consecutiveDay = 0;               // length of the current streak of consecutive play days
    int totalDay = 0;                     // days on which the game was started
    bool isShowedScoreAuto = false;       // the automatic rating prompt was shown today
    int inGameWatchVideoCnt = 0;          // rewarded videos watched in the game today
    int adNativeInterstitialTrapCnt = 0;  // native interstitials caught today
    int fbNativeAdTrapCnt = 0;            // native advertisement clicks caught today
    int rouletteCoinNotWatchAd = 0;       // roulette coin spins taken today without a video

    friend bool operator==(const DailyData&, const DailyData&) = default;
};

// The JSON text of `data`, members in field order.
std::string DailyDataToJson(const DailyData& data);

// Parses a stored record. Text that is not JSON, not an object, or has a member of the
// wrong type gives nullopt and `problem` says why; a missing member keeps its default.
std::optional<DailyData> DailyDataFromJson(const std::string& text, std::string& problem);

}  // namespace game
