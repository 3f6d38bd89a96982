#pragma once
// DiffConfig: the per-country flags. "cfg/DiffData" lists for each flag the countries where
// it is on; Init looks the device's country up once at start-up and keeps plain booleans
// and numbers that the advertisement and start-up code read. All false or 0 before Init.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

// The record of "cfg/DiffData"; a member that is absent keeps its default here.
struct DiffData {
    std::vector<std::string> resetInsertCdAfterWatchFinishVideoCountry;
    bool showCompleteEffect = false;
    std::vector<std::string> recommendGameCountry;
    std::vector<std::string> dontShowInsertAdToNewbieCountry;
    int newbieLevelCount = 0;
    std::vector<std::string> showResetInsertCountry;
    int startShowResetInsertDay = 0;
    std::vector<std::string> showAwakeInsertCountry;
    std::vector<std::string> useFinishAdB;
    std::vector<std::string> loginClearAdCdCountry;
    int freeTipCount = 0;
    std::vector<std::string> fillOneLineOldVersionCountry;
    bool noNetworkPlayGame = false;
};

// Reads `text` (the content of the file named `name`) into a DiffData. Every problem (bad
// JSON, with its line and column; a member of the wrong type) is logged naming `name`
// and the member; a wrong member keeps its default, bad JSON gives all defaults.
// Returns whether the text was clean.
bool ParseDiffData(std::string_view text, std::string_view name, DiffData& out);

class DiffConfig {
public:
    static constexpr std::string_view DIFF_DATA_PATH = "cfg/DiffData";

    DiffConfig() = delete;

    // Loads "cfg/DiffData" at once, asks the SDK layer for the country, reads the stored
    // FirstAwakeTime and fills the flags.
    static void Init();
    // The flags for `data` in `country` with the first start at `firstAwakeTime`.
    static void Apply(const DiffData& data, std::string_view country, std::uint64_t firstAwakeTime);
    // Every flag back to false or 0 (the process-wide reset).
    static void Reset();

    // Empty list: false. First entry "ALL": true unless `country` is listed (the exceptions).
    // Otherwise: true when `country` is listed.
    static bool IsCountryInCountryList(std::string_view country, const std::vector<std::string>& lstCountry);

    // Listed country, and today (local date) is at least day startShowResetInsertDay of play
    // counted from the first start (day 1).
    static bool showResetInsert();

    static inline bool needResetInsertCdAfterWatchFinishVideo = false;
    static inline bool showCompleteEffect = false;
    static inline bool noNetworkPlayGame = false;
    static inline bool IgnoreInsetAdFirstEnter = false;
    static inline bool recommendGame = false;
    static inline bool dontShowInsertAdToNewbie = false;
    static inline int newbieLevelCount = 0;
    static inline bool showAwakeInsert = false;
    static inline bool useFinishAdB = false;
    static inline bool loginClearAdCd = false;
    static inline int freeTipCount = 0;
    static inline bool fillOneLineOldVersion = false;

private:
    static inline bool _isShowResertInsertCountry = false;
    static inline std::uint64_t _firstAwakeTime = 0;
    static inline int _startShowResertInsertDay = 0;
};

}  // namespace game
