#pragma once
// The local ad service, for machines without the networks' SDKs: each network starts with
// its application id; a load answers Loaded or Failed after the network's latency (fill
// rate, latency and reward outcome from LocalAdSettings, or forced by a script); a shown ad
// reports Shown and goes to the drawer (AdDrawer) when one is set, which closes it as the
// player does (Close, Click); without a drawer it closes by itself after its time. A banner
// that fills goes to the drawer's strip. Reports come from a worker thread through the main-thread dispatcher, in
// the slot taken when the request was made, so a script gives the same run every time.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "game/services/ads/AdDrawer.h"
#include "game/services/ads/AdService.h"
#include "game/services/ads/LocalAdSettings.h"

namespace engine {
class MainThreadDispatcher;
}

namespace game {

class LocalAdService : public AdService, public AdPlayerActions {
public:
    using Clock = std::function<double()>;  // the frame clock the dispatcher drains on

    LocalAdService(LocalAdSettings settings, std::shared_ptr<engine::MainThreadDispatcher> dispatcher, Clock clock);
    ~LocalAdService() override;
    LocalAdService(const LocalAdService&) = delete;
    LocalAdService& operator=(const LocalAdService&) = delete;

    void Attach(ReportSink sink) override;
    void InitNetwork(AD_CHANNEL channel, std::string_view appId) override;
    void LoadUnit(std::string_view unit, AD_CHANNEL channel, std::string_view placementId, AD_TYPE kind) override;
    bool IsReady(std::string_view unit) const override;
    void ShowUnit(std::string_view unit) override;

    // What draws the ads from now on (null: none, ads close by themselves). The drawer is
    // told to hide what it shows when it is replaced or the service goes.
    void SetDrawer(std::shared_ptr<AdDrawer> drawer);
    AdDrawer* drawer() const { return state_->drawer.get(); }

    // Closes the ad on screen now (the player pressed close). A rewarded video pays when
    // `watchedToEnd` and the network's reward outcome (settings or a script) says it does.
    // Nothing when no ad is up.
    void Close(bool watchedToEnd) override;
    void Click() override;
    // The next answers, whatever the settings say (the script step ad_result): `filled`
    // for the next load of `network` ("" any), `rewarded` for the next rewarded video.
    void ForceNextLoad(std::string_view network, bool filled);
    void ForceNextReward(bool rewarded);

    const std::map<std::string, std::string>& startedNetworks() const { return networks_; }
    // The unit whose ad is up, "" when none.
    const std::string& onScreen() const { return state_->showing; }

private:
    struct UnitInfo {
        AD_CHANNEL channel = AD_CHANNEL::admob;
        AD_TYPE kind = AD_TYPE::interstitial;
    };
    // What the reports change, touched on the main thread only; the queued reports share
    // it, so one that arrives after the service is gone finds no sink and does nothing.
    struct State {
        ReportSink sink;
        std::set<std::string, std::less<>> ready;
        std::string showing;
        std::uint64_t serial = 0;  // of the show on screen: tells a self-close from a newer show
        bool showingPays = false;  // the network pays the video on screen when watched to the end
        std::shared_ptr<AdDrawer> drawer;
        std::string banner;        // the banner unit the drawer's strip shows, "" when none
    };
    bool DecideFill(std::string_view network);
    bool DecideReward(std::string_view network);
    // Delivers `report` `delay` seconds from now; `apply` runs on the main thread first and
    // may drop it (false).
    void Report(AdServiceReport report, double delay, std::function<bool(State&)> apply = {});
    void Enqueue(std::function<void()> job);
    void RunWorker();

    LocalAdSettings settings_;
    std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
    Clock clock_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::map<std::string, std::string> networks_;         // started: name -> app id
    std::map<std::string, UnitInfo, std::less<>> units_;  // units asked for
    std::map<std::string, std::uint64_t, std::less<>> loadsAsked_;  // per network, for the fill spread
    std::deque<std::pair<std::string, bool>> forcedLoads_;
    std::optional<bool> forcedReward_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace game
