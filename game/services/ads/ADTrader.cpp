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

void ADTrader::SetService(std::unique_ptr<AdService> service) {
    // The scheduler refers to the service: the old one goes first.
    scheduler_.reset();
    service_ = service ? std::move(service)
                       : std::make_unique<LocalAdService>(localSettings_, ThirdSDK::inst().dispatcher(), &ADTrader::Now);
    scheduler_ = std::make_unique<AdScheduler>(*service_, &ADTrader::Now);
    service_->Attach([scheduler = scheduler_.get()](AdServiceReport report) { scheduler->Handle(report); });
}

}  // namespace game
