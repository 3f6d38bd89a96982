#pragma once
// AdAgent: builds the ad layer once per run (InitAd: the configuration, remote first, with
// the device's country variants) and starts it (AppStart: the preloads, the banner every
// 30 s, the new-day cooldown rule, THIRD_INITILIZED); StartWhenReady waits for the remote
// configuration first. Keeps the scheduler ticking and tells the bus when rewarded video
// becomes available or not (AD_VIDEO_STATE_CHANGE).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/framework/Payload.h"
#include "game/framework/Subscription.h"
#include "game/services/ads/AdScheduler.h"

namespace game {

// What the ad layer reads from the remote configuration, the per-country flags and
// analytics. An agent starts with the game's own (RmtCfg, DiffConfig); tests replace them.
// Empty ones read as "" / false / nothing.
struct AdAgentSeams {
    std::function<std::string()> remoteAdCfg;                        // the remote "Ad_Cfg_V6" text
    std::function<bool()> loginClearAdCd;                            // a new day clears the cooldowns
    std::function<bool()> needResetInsertCdAfterWatchFinishVideo;    // a watched video restarts them
    std::function<bool()> showAwakeInsert;                           // an interstitial on resume
    std::function<void(const AdServiceReport&, const AdScheduler::ReportInfo&)> collectAdData;  // analytics
    std::function<bool()> dependencesOver;  // the SDK layer has answered (THIRD_DEPENDENCES_OVER came)
    std::function<bool()> remoteFetchPending;  // a fetch of the remote values is still unanswered
};

class AdAgent {
public:
    static constexpr float kBannerSeconds = 30.0f;
    static constexpr float kTickSeconds = 0.1f;  // how often loads waiting in the queue are looked at

    static AdAgent& inst();
    static void ResetInstance();

    AdAgent();
    ~AdAgent();
    AdAgent(const AdAgent&) = delete;
    AdAgent& operator=(const AdAgent&) = delete;

    void InitAd();
    void AppStart();
    // Starts the ad layer (InitAd, AppStart) once the remote configuration is ready, so that
    // its "Ad_Cfg_V6" is the one read: at once when it is; else when THIRD_DEPENDENCES_OVER
    // comes with no fetch under way, or the fetch it asked for is answered, or at the latest
    // kFetchWaitSeconds after THIRD_DEPENDENCES_OVER. Any number of calls: the first counts.
    void StartWhenReady();
    static constexpr float kFetchWaitSeconds = 10.0f;
    void MarkGroupsOnCD();
    void ClearGroupsCD();
    static int DailyShowCnt(std::string_view key) { return AdScheduler::DailyShowCnt(key); }
    static void ShowOnce4DailySave(std::string_view key) { AdScheduler::ShowOnce4DailySave(key); }

    bool initialized() const { return initialized_; }
    bool started() const { return started_; }
    bool waiting() const { return waiting_; }

    AdAgentSeams seams;

private:
    void Tick();
    void LoadBanner();
    bool RemoteConfigReady() const;
    void OnDependencesOver(const Payload&);
    void TryStart(std::string_view why);
    void StartNow(std::string_view why);
    void StopWaiting();

    bool initialized_ = false;
    bool started_ = false;
    bool waiting_ = false;
    bool dependencesOver_ = false;
    Subscription onDependencesOver_;
    int fetchedSubscription_ = 0;  // of the SDK layer's "remote configuration fetched"
    std::uint32_t fetchWait_ = 0;
};

}  // namespace game
