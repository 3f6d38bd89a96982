/*
 * Turns the configuration text into a running ad layer in two steps that each take effect once.
 * InitAd reads the text, applies the country's variants and hands the result to the scheduler with
 * its callbacks; AppStart then asks for the preloads, settles the cooldowns and announces that the
 * layer is up. InitAd has to come first, because the loads of AppStart go to the scheduler it
 * configures. Remote text, country flags and analytics are reached through the seams, while timers
 * bound to the agent drive the scheduler and the banner.
 */
#include "game/services/ads/AdAgent.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "game/framework/Callback.h"
#include "game/framework/Message.h"
#include "game/framework/TimeManager.h"
#include "game/framework/TimeTool.h"
#include "game/services/DiffConfig.h"
#include "game/services/GameAnalytics.h"
#include "game/services/RmtCfg.h"
#include "game/services/ThirdSDK.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdCfg.h"

namespace game {
namespace {

std::unique_ptr<AdAgent>& Slot() {
    static std::unique_ptr<AdAgent> instance;
    return instance;
}

// The placements preloaded when the ad layer starts, in this order.
constexpr std::string_view kPreloads[] = {
    "scn_insert_game_start", "scn_insert_game_exit", "scn_insert_settle",  "scn_insert_quest", "scn_insert_awake",
    "scn_video_common",      "scn_video_unlock",     "scn_video_timegift", "scn_video_coinstage", "scn_video_common",
    "scn_video_lotto",       "scn_video_skip",       "scn_video_login",    "scn_video_skin",   "scn_video_skinpercent",
};

// An empty seam counts as false here, since calling an empty std::function would throw
// std::bad_function_call.
bool On(const std::function<bool()>& flag) { return flag && flag(); }

}  // namespace

AdAgent& AdAgent::inst() {
    if (!Slot()) Slot() = std::make_unique<AdAgent>();
    return *Slot();
}

void AdAgent::ResetInstance() { Slot().reset(); }

AdAgent::AdAgent() {
    // The seams look their source up when called, not now, so a flag or text that changes after
    // construction is still seen by InitAd and AppStart.
    seams.remoteAdCfg = [] { return std::string(RmtCfg::inst().AdCfgJsonStr()); };
    seams.loginClearAdCd = [] { return DiffConfig::loginClearAdCd; };
    seams.needResetInsertCdAfterWatchFinishVideo = [] { return DiffConfig::needResetInsertCdAfterWatchFinishVideo; };
    seams.showAwakeInsert = [] { return DiffConfig::showAwakeInsert; };
    seams.collectAdData = [](const AdServiceReport& r, std::string_view scene) {
        const auto send = [&](std::string_view name) {
            AdReport report;
            report.strEvent = std::string(name);
            report.unit = r.unit;
            report.scene = std::string(scene);
            GameAnalytics::inst().CollectAdData(report);
        };
        switch (r.kind) {
            case AdServiceReport::Kind::Loaded: send(AdEventName::kLoaded); break;
            case AdServiceReport::Kind::Failed: send(AdEventName::kLoadFail); break;
            case AdServiceReport::Kind::Shown: send(AdEventName::kShow); break;
            case AdServiceReport::Kind::Clicked: send(AdEventName::kClick); break;
            case AdServiceReport::Kind::Closed:
                send(AdEventName::kClose);
                // A watched rewarded video gives two events from one report, the close and then
                // the reward; a close without a reward gives the first alone.
                if (r.rewarded) send(AdEventName::kReward);
                break;
        }
    };
}

// The timers added by InitAd and AppStart call methods on this agent, so they must be gone before
// it is.
AdAgent::~AdAgent() { TimeManager::Remove(this); }

void AdAgent::InitAd() {
    if (initialized_) return;
    // Raised before the work, so a call that comes back in while the layer is being built returns
    // at once.
    initialized_ = true;
    const std::string country = ThirdSDK::inst().GetCountryCode();
    const AdCfgText text = ChooseAdCfgText(seams.remoteAdCfg ? seams.remoteAdCfg() : std::string());
    AdCfgRead read = ReadAdCfg(text.text, text.source);
    ApplyCountryVariants(read.cfg, country);
    if (engine::Trace::Wants("ad")) {
        // What the run's ad rules depend on, so a trace can be audited on its own: each
        // group's cooldown, each unit's kind as the scheduler takes it and the country's flags.
        engine::TraceFields cooldowns = engine::TraceFields::object();
        for (const AdGroupRawData& group : read.cfg.groups) cooldowns[group.code] = group.cooldown;
        engine::TraceFields formats = engine::TraceFields::object();
        // ReadUnit drops a unit whose format has no type, so units read above do not reach the
        // interstitial fallback.
        for (const AdUnitRawData& unit : read.cfg.units) formats[unit.code] = TypeName(unit.type().value_or(AD_TYPE::interstitial));
        engine::Trace::Emit("ad", {{"op", "init"},
                                   {"source", text.source},
                                   {"country", country},
                                   {"scenes", read.cfg.scenes.size()},
                                   {"problems", read.problems.size()},
                                   {"cooldowns", std::move(cooldowns)},
                                   {"formats", std::move(formats)},
                                   {"flags",
                                    {{"loginClearAdCd", On(seams.loginClearAdCd)},
                                     {"needResetInsertCdAfterWatchFinishVideo", On(seams.needResetInsertCdAfterWatchFinishVideo)},
                                     {"showAwakeInsert", On(seams.showAwakeInsert)}}}});
    }
    AdScheduler& scheduler = ADTrader::inst().scheduler();
    scheduler.onVideoStateChange = [](bool available) { Message::Send(MsgType::AD_VIDEO_STATE_CHANGE, available); };
    scheduler.onReport = [this](const AdServiceReport& report, std::string_view scene) {
        if (seams.collectAdData) seams.collectAdData(report, scene);
    };
    // Build comes after the callbacks are set, so nothing it sets off goes unreported, and after
    // the trace, because the move empties read.cfg.
    scheduler.Build(std::move(read.cfg));
    TimeManager::Add(kTickSeconds, Callback::Of(this, &AdAgent::Tick), true, this);
}

void AdAgent::AppStart() {
    if (started_) return;
    started_ = true;
    ADTrader& trader = ADTrader::inst();
    for (std::string_view scene : kPreloads) trader.Load(scene);
    TimeManager::Add(kBannerSeconds, Callback::Of(this, &AdAgent::LoadBanner), true, this);
    if (On(seams.loginClearAdCd)) {
        // A first start-up of the ad layer on a new day starts with the cooldowns over.
        const std::string stored = engine::Prefs::GetString(CharModel::kFirstAwakeKey);
        char* end = nullptr;
        // The text counts as a time only if it is non-empty, read to its end and fits 32 bits:
        // "1700000000" passes, "17x" stops at the x, and "-1" wraps to a huge value and fails the
        // range check. The empty test is needed because strtoull leaves end on the terminator
        // there too. Text that fails is treated like another day and clears the cooldowns.
        const unsigned long long first = std::strtoull(stored.c_str(), &end, 10);
        const bool parsed = !stored.empty() && end && *end == '\0' && first <= UINT32_MAX;
        if (!parsed ||
            !TimeTool::IsSameDay(TimeTool::UtcsecondToDateTime(static_cast<std::uint32_t>(first)), TimeTool::Now())) {
            ClearGroupsCD();
        }
    }
    // Sent last, so receivers find the preloads requested and the cooldowns settled.
    Message::Send(MsgType::THIRD_INITILIZED);
}

void AdAgent::MarkGroupsOnCD() {
    ADTrader::inst().scheduler().MarkGroupsOnCD();
    if (engine::Trace::Wants("ad")) engine::Trace::Emit("ad", {{"op", "cooldowns_marked"}});
}

void AdAgent::ClearGroupsCD() {
    ADTrader::inst().scheduler().ClearGroupsCD();
    if (engine::Trace::Wants("ad")) engine::Trace::Emit("ad", {{"op", "cooldowns_cleared"}});
}

// Looks the scheduler up on each tick, since ADTrader::SetService destroys the previous one.
void AdAgent::Tick() { ADTrader::inst().scheduler().Update(); }

void AdAgent::LoadBanner() { ADTrader::inst().Load("scn_banner"); }

}  // namespace game
