#pragma once
// How the local ad service behaves, per network: the share of loads that fill, how long a
// load takes, and whether a rewarded video is watched to the end. Read from "ads.json" in
// the user data folder; a missing file gives the defaults (every unit fills after about a
// second, every video pays), a bad one is logged with its position and keeps the defaults.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LocalAdNetworkSettings {
    double fillRate = 1.0;   // 0..1: share of loads that fill, spread evenly
    double latency = 1.0;    // seconds from a load request to its answer
    // The network pays a rewarded video watched to the end (an ad closing by itself, with no
    // drawer, counts as watched to the end).
    bool rewardEarned = true;
    // The ad's length, seconds: the ad card's countdown, or how long an ad stays up before it
    // closes by itself when nothing draws it.
    double showSeconds = 5.0;
};

struct LocalAdSettings {
    static constexpr std::string_view kFileName = "ads.json";

    LocalAdNetworkSettings defaults;
    std::map<std::string, LocalAdNetworkSettings, std::less<>> networks;  // by platform name

    const LocalAdNetworkSettings& For(std::string_view network) const;

    // Reads `text` (the file's content) under `source`; problems are logged and listed.
    static LocalAdSettings Parse(std::string_view text, std::string_view source, std::vector<std::string>* problems = nullptr);
    // The file in `userDataDir` (defaults when the folder is empty or the file is missing).
    static LocalAdSettings Load(const std::filesystem::path& userDataDir);
};

}  // namespace game
