/*
 * Turns the texts held by RemoteConfig into typed settings. InitRmtCfg hands the service its
 * defaults, starts a fetch and sets hasInit; until then the readers answer from RmtDef's constants
 * or an empty value without asking the service. After that each reader looks its key up anew on
 * every call, so it follows whatever the service holds at that moment. Some readers go through
 * FetchRmtValue, which tries the prefixed names first, and others ask for the bare key. IntOf and
 * BoolOf do the conversion and supply the fallback.
 */
#include "game/services/RmtCfg.h"

#include <memory>

#include "engine/core/Log.h"
#include "game/services/RemoteConfig.h"
#include "game/services/RemoteValueParse.h"
#include "game/services/RmtCfgDef.h"

namespace game {
namespace {

std::unique_ptr<RmtCfg>& Slot() {
    static std::unique_ptr<RmtCfg> instance;
    return instance;
}

constexpr std::string_view kAdCfgKey = "Ad_Cfg_V6";
constexpr std::string_view kNativeClickMaxKey = "Ad_Native_Itst_Daily_Click_Max";
constexpr std::string_view kNativeTrapKey = "Fb_Native_Ad_Trap_Count";
constexpr std::string_view kShowNativeKey = "ShowNativeAd";
constexpr std::string_view kIgnoreEventKey = "Ignore_Event";
constexpr std::string_view kIstPolicyKey = "AD_Ist_Policys";
constexpr std::string_view kChPolicyKey = "AD_Ch_Policys";
constexpr std::string_view kFbCdKey = "FB_Ad_Cd_Sec";
constexpr std::string_view kGiftOpenKey = "Itl_Cnt_To_New_Gift_Open";
constexpr std::string_view kGameOrderKey = "Lb_Game_Order";

// Text that does not parse gives `fallback`. Only non-empty text is worth a warning: an empty one
// just means there is no value.
std::int64_t IntOf(std::string_view key, const std::string& text, std::int64_t fallback) {
    if (const auto value = ParseRemoteInt(text)) return *value;
    if (!text.empty()) engine::Log::Warnf("@RmtCfg {} is not a whole number: '{}'; {} used", key, text, fallback);
    return fallback;
}

bool BoolOf(std::string_view key, const std::string& text, bool fallback) {
    if (const auto value = ParseRemoteBool(text)) return *value;
    if (!text.empty()) engine::Log::Warnf("@RmtCfg {} is not True or False: '{}'; {} used", key, text, fallback);
    return fallback;
}

}  // namespace

RmtCfg& RmtCfg::inst() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<RmtCfg>();
    return *slot;
}

void RmtCfg::ResetInstance() { Slot().reset(); }

// hasInit records that the defaults were handed over, not that the fetch succeeded; its outcome is
// not looked at here.
void RmtCfg::InitRmtCfg(const RemoteValues& defaults) {
    RemoteConfig& service = RemoteConfig::inst();
    service.SetRemoteConfig(defaults);
    service.FetchRemoteConfig();
    hasInit = true;
}

void RmtCfg::InitRmtCfg() {
    if (RmtCfgDef::defaultCfg.empty()) RmtCfgDef::InitDefault();
    // The two extra entries go into a copy, so RmtCfgDef's shared table stays as InitDefault
    // filled it.
    RemoteValues defaults = RmtCfgDef::defaultCfg;
    defaults.emplace(kGiftOpenKey, RmtDef::ITL_CNT_TO_NEW_GIFT_OPEN);
    defaults.emplace(kIgnoreEventKey, std::string(RmtDef::DEF_IGNORE_EVENT));
    InitRmtCfg(defaults);
}

std::string RmtCfg::FormatKey(std::string_view key, bool platform, bool store) {
    std::string out;
    if (platform) out += "and_";
    if (store) out += "store_";
    out += key;
    return out;
}

// Goes from the most specific name to the least. Presence decides, not content: a published empty
// text under "and_store_" + key still wins. With only "and_ShowNativeAd" published, the first name
// misses and the second one's value is returned.
std::string RmtCfg::FetchRmtValue(std::string_view key) const {
    const RemoteConfig& service = RemoteConfig::inst();
    for (const std::string& name : {FormatKey(key, true, true), FormatKey(key, true, false)}) {
        if (service.HasRemoteConfig(name)) return service.GetRemoteConfigValue(name);
    }
    return service.GetRemoteConfigValue(key);
}

std::string RmtCfg::AdCfgJsonStr() const { return hasInit ? FetchRmtValue(kAdCfgKey) : std::string(); }

std::int64_t RmtCfg::AdNativeItstDailyClickMax() const {
    return hasInit ? IntOf(kNativeClickMaxKey, FetchRmtValue(kNativeClickMaxKey), 0) : 0;
}

std::int64_t RmtCfg::FbNativeAdTrapCount() const {
    constexpr std::int64_t def = RmtDef::FB_NATIVE_AD_TRAP_COUNT;
    return hasInit ? IntOf(kNativeTrapKey, FetchRmtValue(kNativeTrapKey), def) : def;
}

bool RmtCfg::ShowNativeAd() const {
    constexpr bool def = RmtDef::SHOW_NATIVE_AD;
    return hasInit ? BoolOf(kShowNativeKey, FetchRmtValue(kShowNativeKey), def) : def;
}

std::string RmtCfg::IgnoreEvent() const {
    return hasInit ? RemoteConfig::inst().GetRemoteConfigValue(kIgnoreEventKey) : std::string(RmtDef::DEF_IGNORE_EVENT);
}

// An empty text is replaced both before InitRmtCfg and when the service has nothing for the key,
// so callers never get an empty policy.
std::string RmtCfg::AdIstPolicy() const {
    std::string text = hasInit ? RemoteConfig::inst().GetRemoteConfigValue(kIstPolicyKey) : std::string();
    return text.empty() ? std::string(RmtDef::DEF_AD_IST_POLICY) : text;
}

std::string RmtCfg::AdChPolicy() const {
    std::string text = hasInit ? RemoteConfig::inst().GetRemoteConfigValue(kChPolicyKey) : std::string();
    return text.empty() ? std::string(RmtDef::DEF_AD_CH_POLICY) : text;
}

std::int64_t RmtCfg::FBAdRequestIst() const {
    constexpr std::int64_t def = RmtDef::FB_AD_CD_SC;
    return hasInit ? IntOf(kFbCdKey, RemoteConfig::inst().GetRemoteConfigValue(kFbCdKey), def) : def;
}

std::int64_t RmtCfg::ItlCntToNewGiftOpen() const {
    constexpr std::int64_t def = RmtDef::ITL_CNT_TO_NEW_GIFT_OPEN;
    return hasInit ? IntOf(kGiftOpenKey, RemoteConfig::inst().GetRemoteConfigValue(kGiftOpenKey), def) : def;
}

// `rest` is a view into `text`, so `text` has to stay alive and unchanged until the loop ends.
std::vector<std::string> RmtCfg::GameOrder() const {
    const std::string text =
        hasInit ? RemoteConfig::inst().GetRemoteConfigValue(kGameOrderKey) : std::string(RmtDef::DEF_GAME_ORDER);
    std::vector<std::string> out;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        // "3,,1," gives {"3", "1"}: the piece between the two commas is empty and dropped, and
        // after the last comma `rest` is empty, which ends the loop. Without a comma, substr(0,
        // npos) takes the whole remainder.
        if (const auto piece = rest.substr(0, comma); !piece.empty()) out.emplace_back(piece);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    return out;
}

}  // namespace game
