/*
 * Keeps the process-wide pair of ad service and scheduler, building both together in SetService,
 * which also runs on the first use of either when none was set. Requests go from the caller to the
 * scheduler, and reports come back from the service through the callback attached there. The two
 * refer to each other without owning, so they are replaced as a pair.
 */
#include "game/services/ads/ADTrader.h"

#include <utility>

#include "engine/core/Time.h"
#include "game/services/ThirdSDK.h"
#include "game/services/ads/LocalAdService.h"

namespace game {
namespace {

std::unique_ptr<ADTrader>& Slot() {
    static std::unique_ptr<ADTrader> instance;
    return instance;
}

}  // namespace

ADTrader& ADTrader::inst() {
    if (!Slot()) Slot() = std::make_unique<ADTrader>();
    return *Slot();
}

ADTrader* ADTrader::existing() { return Slot().get(); }

void ADTrader::ResetInstance() { Slot().reset(); }

double ADTrader::Now() { return engine::Time::realtimeSinceStartupAsDouble(); }

AdService& ADTrader::service() {
    if (!service_) SetService(nullptr);
    return *service_;
}

AdScheduler& ADTrader::scheduler() {
    if (!scheduler_) SetService(nullptr);
    return *scheduler_;
}

void ADTrader::SetLocalDrawer(std::shared_ptr<AdDrawer> drawer) {
    localDrawer_ = std::move(drawer);
    if (auto* local = dynamic_cast<LocalAdService*>(service_.get())) local->SetDrawer(localDrawer_);
}

// Callbacks and configuration put on the old scheduler go with it, so AdAgent::InitAd has to run
// after the service is chosen.
void ADTrader::SetService(std::unique_ptr<AdService> service) {
    // The scheduler refers to the service: the old one goes first.
    scheduler_.reset();
    if (service) {
        service_ = std::move(service);
    } else {
        auto local = std::make_unique<LocalAdService>(localSettings_, ThirdSDK::inst().dispatcher(), &ADTrader::Now);
        local->SetDrawer(localDrawer_);
        service_ = std::move(local);
    }
    scheduler_ = std::make_unique<AdScheduler>(*service_, &ADTrader::Now);
    service_->Attach([scheduler = scheduler_.get()](AdServiceReport report) { scheduler->Handle(report); });
}

}  // namespace game
