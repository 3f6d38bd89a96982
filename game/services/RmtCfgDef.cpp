/*
 * Builds the default remote values that RmtCfg::InitRmtCfg hands to the service. The key table
 * comes from RmtDef's constants, while the advertisement configuration is read from a packaged
 * text asset into AdCfgDefault, apart from the table. Both are process-wide and stay empty until
 * InitDefault runs.
 */
#include "game/services/RmtCfgDef.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {

RemoteValues RmtCfgDef::defaultCfg;
std::string RmtCfgDef::AdCfgDefault;

void RmtCfgDef::InitDefault() {
    // Assigning replaces the whole table, so a repeated call leaves no old entries behind.
    // RmtDef's string views are turned into owned strings here.
    defaultCfg = {
        {"Ad_Interstitial_Min", std::int64_t{0}},
        {"Ad_Interstitial_Ratio", 1.0},
        {"Ad_Interstitial_Cd_Sec", RmtDef::DEF_ITL_CD_SC},
        {"Lb_Game_Order", std::string(RmtDef::DEF_GAME_ORDER)},
        {"Ad_Channel_Rmd_Seed", std::string(RmtDef::DEF_AD_RS)},
        {"Ad_Show_Strategy", RmtDef::DEF_AD_SS},
        {"Ad_Channel_Order", std::string(RmtDef::DEF_AD_OD)},
        {"AD_Interstitial_Rookie_Cd_Sec", RmtDef::DEF_ITL_ROOKIE_CD_SC},
        {"AD_Rookie_Protect_Sec", RmtDef::DEF_ROOKIE_PROTECT_SC},
        {"AD_Ist_Policys", std::string(RmtDef::DEF_AD_IST_POLICY)},
        {"AD_Ch_Policys", std::string(RmtDef::DEF_AD_CH_POLICY)},
        {"FB_Ad_Cd_Sec", RmtDef::FB_AD_CD_SC},
        {"Fb_Native_Ad_Trap_Count", RmtDef::FB_NATIVE_AD_TRAP_COUNT},
        {"ShowNativeAd", RmtDef::SHOW_NATIVE_AD},
        {"Ad_Native_Itst_Daily_Click_Max", std::int64_t{0}},
    };
    // A build may ship without advertising: no file is no default configuration (no ads),
    // said once, quietly. A file that cannot be read is logged by the loader.
    AdCfgDefault.clear();
    // Locate is asked with the text asset's own extensions, since AD_CFG_PATH carries none.
    const auto extensions = engine::ResourceTraits<engine::TextAsset>::Extensions();
    if (engine::Resources::Locate(AD_CFG_PATH, extensions).empty()) {
        engine::Log::Infof("RmtCfgDef: no {} packaged; the advertisement layer has no default configuration",
                           AD_CFG_PATH);
        return;
    }
    // When loading yields nothing, AdCfgDefault keeps the empty text set above.
    if (const auto text = engine::Resources::Load<engine::TextAsset>(AD_CFG_PATH)) AdCfgDefault = text->text;
}

void RmtCfgDef::Reset() {
    defaultCfg.clear();
    AdCfgDefault.clear();
}

}  // namespace game
