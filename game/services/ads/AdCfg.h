#pragma once
// The ad configuration: which placements ("scenes") the game asks for, the unit groups
// behind each, and the ad-network units, as read from the JSON text of "cfg/AdCfg" (or its
// remote override). Reading never throws: problems are logged naming the source and the
// position, and a text that does not parse gives an empty configuration (no ads).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace game {

// How a group takes part in loading and counting within a scene.
enum class GROUP_POLICY { NONE = 0, SEQUENCE = 1, DAILY_CNT_LIMIT = 2 };

// The ad network a unit belongs to; anything not named is Google's.
enum class AD_CHANNEL { admob, facebook, unity, adcolony, mintegral, chartboost, baidu, wmad, iron, applovin, huawei, topon, taurus };

// The kind of ad a unit serves.
enum class AD_TYPE { banner, interstitial, reward_video, native, native_interstitial, native_banner };

struct AdGroupBrief {
    std::string group;
    GROUP_POLICY policy = GROUP_POLICY::NONE;
    int weight = 0;  // DAILY_CNT_LIMIT: most counted shows of this group in the scene
};

struct AdSceneInfo {
    std::string code;
    int interval = 0;
    std::vector<AdGroupBrief> groups;     // candidates in priority order
    std::vector<AdSceneInfo> countries;   // per-country variants (code = country code)
};

struct AdUnitBrief {
    std::string unit;
    int weight = 0;
};

struct AdGroupRawData {
    std::string code;
    int policy = 0;
    int limits = 0;
    int cooldown = 0;  // seconds; groups with the same value share one timer; 0: none
    std::vector<AdUnitBrief> units;  // try order
};

struct AdUnitRawData {
    std::string code;
    std::string unit;       // the network's placement id
    std::string platform;   // network name
    std::string format;     // kind name
    float reqcd = 0.0f;     // least seconds between two load requests
    float delay = 0.0f;
    float delayRatio = 0.0f;
    int weight = 0;

    AD_CHANNEL channel() const;
    std::optional<AD_TYPE> type() const;  // nothing for an unknown format
};

struct AdCfg {
    std::string admobApp, unityApp, adcolonyApp, mintegralApp, chartboostApp, baiduApp, wmadApp, ironApp,
        applovinApp, huaweiApp, toponApp, taurusApp;
    float unitStandLoadSec = 0.0f;
    float fbBannerAutoRefreshSec = 0.0f;
    std::vector<AdSceneInfo> scenes;
    std::vector<AdGroupRawData> groups;
    std::vector<AdUnitRawData> units;

    // Application id of a network ("" when the configuration gives none; facebook has none).
    const std::string& AppId(AD_CHANNEL channel) const;
    const AdSceneInfo* FindScene(std::string_view code) const;
};

// The result of reading a configuration text: what could be read and each problem found
// ("cfg/AdCfg: 3:14: syntax error ...", "cfg/AdCfg: units[2].reqcd: expects a number, got
// string \"x\""). A record with a problem is left out; the rest is kept.
struct AdCfgRead {
    AdCfg cfg;
    std::vector<std::string> problems;
};

// Reads `text` under `source` (the resource path or remote key, for messages), logging
// every problem as an error.
AdCfgRead ReadAdCfg(std::string_view text, std::string_view source);

// Replaces each scene's settings by its first variant whose code is `country`.
void ApplyCountryVariants(AdCfg& cfg, std::string_view country);

// The configuration text the game uses: `remoteText` when it is not empty, otherwise the
// packaged text resource "cfg/AdCfg" (empty when missing). `source` tells which was taken.
struct AdCfgText {
    std::string text;
    std::string source;
};
AdCfgText ChooseAdCfgText(std::string_view remoteText);

inline constexpr std::string_view kAdCfgPath = "cfg/AdCfg";
inline constexpr std::string_view kAdCfgRemoteKey = "Ad_Cfg_V6";

std::string_view ChannelName(AD_CHANNEL channel);
std::string_view TypeName(AD_TYPE type);

}  // namespace game
