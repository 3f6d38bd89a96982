#pragma once
// The defaults of the remote values: RmtCfgDef's table handed to the service, the packaged
// advertisement configuration, and RmtDef's constants for code that reads a default
// before the remote values exist.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/services/RemoteValue.h"

namespace game {

struct RmtDef {
    static constexpr std::string_view DEF_AD_RS = "8,2";
    static constexpr std::string_view DEF_AD_OD = "0,1";
    static constexpr std::string_view DEF_GAME_ORDER = "";
    static constexpr std::int64_t DEF_AD_SS = 1;
    static constexpr std::int64_t DEF_ITL_CD_SC = 60;
    static constexpr std::int64_t DEF_ITL_ROOKIE_CD_SC = 120;
    static constexpr std::int64_t DEF_ROOKIE_PROTECT_SC = 86400;
    static constexpr std::string_view DEF_AD_IST_POLICY =
        R"({"policy": [{"totalDay": "1","cd": "120","count": "0"},{"totalDay": "99999","cd": "60","count": "0"}]})";
    static constexpr std::string_view DEF_AD_CH_POLICY =
        R"({"policy": [{"firstChoise": "1","arrRdmSeed":[8,2],"arrOrder": [0,1]},)"
        R"({"firstChoise": "1","arrRdmSeed":[8,2],"arrOrder": [0,1]},)"
        R"({"firstChoise": "1","arrRdmSeed":[8,2],"arrOrder": [0,1]},)"
        R"({"firstChoise": "1","arrRdmSeed":[8,2],"arrOrder": [0,1]}]})";
    static constexpr std::int64_t FB_AD_CD_SC = 0;
    static constexpr std::int64_t FB_NATIVE_AD_TRAP_COUNT = 0;
    static constexpr bool SHOW_NATIVE_AD = true;
    static constexpr std::int64_t ITL_CNT_TO_NEW_GIFT_OPEN = 2;
    static constexpr std::string_view DEF_IGNORE_EVENT = "";
};

struct RmtCfgDef {
    // Path of the packaged advertisement configuration.
    static constexpr std::string_view AD_CFG_PATH = "cfg/AdCfg";

    // Fills defaultCfg and AdCfgDefault (the text of "cfg/AdCfg", "" when it is missing).
    static void InitDefault();
    // Empties both (the process-wide reset).
    static void Reset();

    static RemoteValues defaultCfg;
    static std::string AdCfgDefault;
};

}  // namespace game
