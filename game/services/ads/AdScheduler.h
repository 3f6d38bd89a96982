#pragma once
// The ad scheduler: maps each scene (placement name) to its groups of network units, loads
// units in a waterfall through one request queue, applies the groups' shared cooldowns and
// the per-scene show counts, and shows the first ready unit of the first suitable group.
// Main thread only; the ad service's reports come in through Handle.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/ads/AdCfg.h"
#include "game/services/ads/AdMonitor.h"
#include "game/services/ads/AdService.h"

namespace game {

class AdScheduler {
public:
    using Clock = std::function<double()>;  // seconds since app start
    using CloseCallback = std::function<void()>;
    using VideoCallback = std::function<void(bool)>;

    // Most loads running at once, before the limit grows for loads that hang.
    static constexpr int kParallelLoads = 5;
    // Loading time after which a unit counts as overtime, unless the configuration says.
    static constexpr double kDefaultOvertime = 30.0;
    // reqcd a "facebook" unit gets when the configuration gives it none.
    static constexpr float kFacebookReqcd = 35.0f;

    AdScheduler(AdService& service, Clock clock);

    // Builds units, groups (entering their cooldowns) and scenes from `cfg`, whose country
    // variants have been applied, and starts each network that a unit uses.
    void Build(AdCfg cfg);

    void Load(std::string_view scene);
    bool IsAvaiable(std::string_view scene) const;
    void Show(std::string_view scene, CloseCallback calleeClose);
    void Show(std::string_view scene, VideoCallback calleeVideoClose);
    bool HasScene(std::string_view scene) const;

    void MarkGroupsOnCD();
    void ClearGroupsCD();

    // One report of the ad service, on the main thread.
    void Handle(const AdServiceReport& report);
    // Once per frame: starts waiting loads (and grows the limit for hung ones).
    void Update();

    // Whether some rewarded-video scene can show now; `onVideoStateChange` hears each change.
    bool VideoAvailable() const;
    std::function<void(bool)> onVideoStateChange;
    // What the scheduler knows of a report beyond the service's word, for analytics.
    struct ReportInfo {
        std::string_view scene;    // the scene showing the unit ("" for load answers)
        std::string_view group;    // the group it shows for ("" for load answers)
        std::string_view network;  // the unit's platform name
        double loadSec = -1.0;     // a load's answer: seconds since the load started
    };
    // Every report, for analytics.
    std::function<void(const AdServiceReport&, const ReportInfo&)> onReport;

    // The stored show count of a scene and group ("AD_" + scene + "_" + group + "_ONLY").
    static std::string CountKey(std::string_view scene, std::string_view group);
    static int DailyShowCnt(std::string_view key);
    static void ShowOnce4DailySave(std::string_view key);

    const AdCfg& cfg() const { return cfg_; }
    double overtime() const { return overtime_; }
    int loadLimit() const { return limit_; }
    AdMonitor& monitor() { return monitor_; }

private:
    enum class UnitState { Idle, Waiting, Loading, Loaded, Failed };
    struct Unit {
        AdUnitRawData raw;
        AD_TYPE type = AD_TYPE::interstitial;
        UnitState state = UnitState::Idle;
        double lastRequest = -1e9;  // when it was last asked for
        double loadStart = 0.0;
    };
    struct Group {
        AdGroupRawData raw;
        std::vector<Unit*> units;  // try order, existing units only
        bool inWaterfall = false;
    };
    struct Scene {
        AdSceneInfo info;
        CloseCallback close;
        VideoCallback video;
        bool wantsVideo = false;
        Group* showing = nullptr;
        Unit* showingUnit = nullptr;
    };

    double Now() const { return clock_(); }
    Scene* FindScene(std::string_view code);
    const Scene* FindScene(std::string_view code) const;
    Group* FindGroup(std::string_view code);
    const Group* FindGroup(std::string_view code) const;
    bool Ready(const Unit& unit) const;
    bool Loading(const Unit& unit) const;  // waiting or loading, within the overtime limit
    bool WithinReqcd(const Unit& unit) const;
    const Group* SuitableGroup(const Scene& scene) const;
    void LoadGroup(Group& group);
    void Request(Unit& unit);
    void ContinueWaterfall(const Unit& failed);
    void StartWaiting();
    void ShowScene(Scene& scene);
    void FinishScene(Scene& scene, bool rewarded);
    void CheckVideoState();
    void TraceAd(std::string_view op, std::string_view scene, std::string_view group, std::string_view unit) const;

    AdService& service_;
    Clock clock_;
    AdCfg cfg_;
    AdMonitor monitor_;
    std::map<std::string, std::unique_ptr<Unit>, std::less<>> units_;
    std::map<std::string, std::unique_ptr<Group>, std::less<>> groups_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::deque<Unit*> waiting_;
    int running_ = 0;
    int limit_ = kParallelLoads;
    Unit* lastStarted_ = nullptr;
    double overtime_ = kDefaultOvertime;
    bool videoAvailable_ = false;
};

}  // namespace game
