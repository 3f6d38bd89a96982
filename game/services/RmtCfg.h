#pragma once
// RmtCfg: the game's typed reads of the remote values (the advertisement configuration,
// native-ad limits, the analytics ignore list), each looked up with the platform and store
// prefixes where the game publishes per-platform values. Before InitRmtCfg has handed the
// defaults to the service every reader returns its hard-coded default.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/RemoteValue.h"

namespace game {

class RmtCfg {
public:
    static RmtCfg& inst();
    static void ResetInstance();

    // Hands `defaults` to the remote-configuration service and asks it to fetch; sets hasInit.
    // A second call repeats both steps.
    void InitRmtCfg(const RemoteValues& defaults);
    // The same with the table of RmtCfgDef plus "Itl_Cnt_To_New_Gift_Open" 2 and "Ignore_Event" "".
    void InitRmtCfg();

    // "Ad_Cfg_V6" with prefixes: the advertisement configuration's JSON text ("" = use "cfg/AdCfg").
    std::string AdCfgJsonStr() const;
    std::int64_t AdNativeItstDailyClickMax() const;
    std::int64_t FbNativeAdTrapCount() const;
    bool ShowNativeAd() const;
    // "Ignore_Event" (no prefixes): comma-separated analytics event names to drop.
    std::string IgnoreEvent() const;
    // "AD_Ist_Policys" / "AD_Ch_Policys", or their JSON defaults when the remote text is empty.
    std::string AdIstPolicy() const;
    std::string AdChPolicy() const;
    std::int64_t FBAdRequestIst() const;
    std::int64_t ItlCntToNewGiftOpen() const;
    // "Lb_Game_Order" split at commas (empty pieces dropped).
    std::vector<std::string> GameOrder() const;

    // The value of "and_store_" + key if published, else "and_" + key, else key itself
    // (the service's default when nothing is published).
    std::string FetchRmtValue(std::string_view key) const;
    // "and_" (if platform) + "store_" (if store) + key.
    static std::string FormatKey(std::string_view key, bool platform, bool store);

    bool hasInit = false;
};

}  // namespace game
