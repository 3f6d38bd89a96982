#pragma once
// ADTrader: the one door game code asks for ads through, by scene name. It owns the ad
// service (the local one until a platform's is set) and the scheduler, and hands the
// service's reports (delivered on the main thread) to the scheduler.
#include <memory>
#include <string_view>
#include <utility>

#include "game/services/ads/AdDrawer.h"
#include "game/services/ads/AdScheduler.h"
#include "game/services/ads/AdService.h"
#include "game/services/ads/LocalAdSettings.h"

namespace game {

class ADTrader {
public:
    static ADTrader& inst();
    static ADTrader* existing();
    static void ResetInstance();

    ADTrader() = default;
    ADTrader(const ADTrader&) = delete;
    ADTrader& operator=(const ADTrader&) = delete;

    // Sets the ad service, with a new empty scheduler over it. Without one, the first use
    // makes a local service on the SDK layer's dispatcher with the default settings.
    void SetService(std::unique_ptr<AdService> service);
    // Settings of the local service made when none is set ("ads.json" of the user data folder).
    void SetLocalSettings(LocalAdSettings settings) { localSettings_ = std::move(settings); }
    // What draws the local service's ads and banner (the ad card); also handed to a local
    // service made already. A platform's service draws its own and ignores it.
    void SetLocalDrawer(std::shared_ptr<AdDrawer> drawer);
    AdService& service();
    AdScheduler& scheduler();

    void Load(std::string_view sceneName) { scheduler().Load(sceneName); }
    bool IsAvaiable(std::string_view sceneName) { return scheduler().IsAvaiable(sceneName); }
    void Show(std::string_view sceneName, AdScheduler::CloseCallback calleeClose) {
        scheduler().Show(sceneName, std::move(calleeClose));
    }
    void Show(std::string_view sceneName, AdScheduler::VideoCallback calleeVideoClose) {
        scheduler().Show(sceneName, std::move(calleeVideoClose));
    }

    // Seconds since the app started, on the engine's unscaled clock.
    static double Now();

private:
    LocalAdSettings localSettings_;
    std::shared_ptr<AdDrawer> localDrawer_;
    std::unique_ptr<AdService> service_;
    std::unique_ptr<AdScheduler> scheduler_;
};

}  // namespace game
