/*
 * Answers ad requests in place of real networks: the outcome is decided at once on the main thread
 * and comes back later as a report. Loads, shows, closes and clicks go through Report, which takes
 * a dispatcher slot and queues a job; the worker thread only fulfils that slot, and the closure it
 * hands over updates State and calls the sink. Attach must come before a report falls due, or
 * nobody hears it. A unit is asked for, becomes ready, is shown, and then needs a new load.
 */
#include "game/services/ads/LocalAdService.h"

#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/services/MainThreadDispatcher.h"

namespace game {

LocalAdService::LocalAdService(LocalAdSettings settings, std::shared_ptr<engine::MainThreadDispatcher> dispatcher,
                               Clock clock)
    : settings_(std::move(settings)), dispatcher_(std::move(dispatcher)), clock_(std::move(clock)) {}

LocalAdService::~LocalAdService() {
    state_->sink = nullptr;  // reports still queued go nowhere
    SetDrawer(nullptr);
    {
        // The flag is set under the lock so the worker cannot miss it between testing its
        // condition and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void LocalAdService::Attach(ReportSink sink) { state_->sink = std::move(sink); }

void LocalAdService::SetDrawer(std::shared_ptr<AdDrawer> drawer) {
    if (state_->drawer) {
        state_->drawer->HideAd();
        state_->drawer->HideBanner();
    }
    state_->banner.clear();
    state_->drawer = std::move(drawer);
}

void LocalAdService::InitNetwork(AD_CHANNEL channel, std::string_view appId) {
    networks_[std::string(ChannelName(channel))] = std::string(appId);
    if (engine::Trace::Wants("ad")) {
        engine::Trace::Emit("ad", {{"op", "network"}, {"network", ChannelName(channel)}, {"app_id", appId}});
    }
}

bool LocalAdService::DecideFill(std::string_view network) {
    // The oldest forced answer that fits is used once; those for other networks keep their place.
    // A forced load is not counted in loadsAsked_, so it does not shift the spread.
    for (auto it = forcedLoads_.begin(); it != forcedLoads_.end(); ++it) {
        if (it->first.empty() || it->first == network) {
            const bool filled = it->second;
            forcedLoads_.erase(it);
            return filled;
        }
    }
    // Loads are filled evenly: the n-th load fills when floor(n * rate) steps up.
    const double rate = settings_.For(network).fillRate;
    // At rate 0.5 the floors for n = 1 to 4 are 0, 1, 1, 2, so the second and fourth loads fill.
    // Rate 1 fills each load and rate 0 none.
    std::uint64_t& n = loadsAsked_[std::string(network)];
    ++n;
    return std::floor(static_cast<double>(n) * rate) > std::floor(static_cast<double>(n - 1) * rate);
}

bool LocalAdService::DecideReward(std::string_view network) {
    if (forcedReward_) {
        const bool rewarded = *forcedReward_;
        forcedReward_.reset();
        return rewarded;
    }
    return settings_.For(network).rewardEarned;
}

void LocalAdService::LoadUnit(std::string_view unit, AD_CHANNEL channel, std::string_view placementId, AD_TYPE kind) {
    units_[std::string(unit)] = UnitInfo{channel, kind};
    if (const auto r = state_->ready.find(unit); r != state_->ready.end()) state_->ready.erase(r);
    const std::string_view network = ChannelName(channel);
    const bool filled = DecideFill(network);
    if (engine::Trace::Wants("ad")) {
        engine::Trace::Emit("ad", {{"op", "service_load"}, {"unit", unit}, {"network", network},
                                   {"placement", placementId}, {"format", TypeName(kind)}, {"fills", filled}});
    }
    std::string code(unit);
    const bool banner = kind == AD_TYPE::banner;
    Report({filled ? AdServiceReport::Kind::Loaded : AdServiceReport::Kind::Failed, code}, settings_.For(network).latency,
           [code, filled, banner](State& state) {
               // This runs at delivery, before the sink, so IsReady is already true when the
               // Loaded report is heard.
               if (filled) state.ready.insert(code);
               if (banner && state.drawer) {
                   // A filled banner shows in the strip; losing the one shown takes the strip away.
                   if (filled) {
                       state.banner = code;
                       state.drawer->ShowBanner(code);
                   } else if (state.banner == code) {
                       state.banner.clear();
                       state.drawer->HideBanner();
                   }
               }
               return true;
           });
}

bool LocalAdService::IsReady(std::string_view unit) const { return state_->ready.contains(unit); }

void LocalAdService::ShowUnit(std::string_view unit) {
    const auto it = units_.find(unit);
    const std::string code(unit);
    if (it == units_.end() || !state_->ready.contains(unit)) {
        // Nothing loaded to show: closed at once, without a reward.
        Report({AdServiceReport::Kind::Closed, code, false}, 0.0);
        return;
    }
    if (const auto r = state_->ready.find(unit); r != state_->ready.end()) state_->ready.erase(r);
    state_->showing = code;
    // The serial sets this show apart from an earlier one of the same unit: if show 1 is closed by
    // hand and show 2 starts, the timer of show 1 finds 2 and drops its report.
    const std::uint64_t serial = ++state_->serial;
    const std::string_view network = ChannelName(it->second.channel);
    const bool video = it->second.kind == AD_TYPE::reward_video;
    // Only a rewarded video asks, so an interstitial does not use up a forced reward.
    const bool rewarded = video && DecideReward(network);
    state_->showingPays = rewarded;
    // Shown is queued before the drawer is called, because a drawer may call Close from inside
    // ShowAd, as AdCard does when it cannot make its card.
    Report({AdServiceReport::Kind::Shown, code}, 0.0);
    if (AdDrawer* drawer = state_->drawer.get()) {
        // The drawer closes it as the player does.
        drawer->ShowAd({code, network, it->second.kind, settings_.For(network).showSeconds}, *this);
        return;
    }
    // Left alone, the ad closes by itself after its time, watched to the end or not as set.
    Report({AdServiceReport::Kind::Closed, code, rewarded}, settings_.For(network).showSeconds, [code, serial](State& state) {
        if (state.showing != code || state.serial != serial) return false;  // closed already
        state.showing.clear();
        return true;
    });
}

void LocalAdService::Close(bool watchedToEnd) {
    if (state_->showing.empty()) return;
    // Emptying showing first means that a second Close, even one made from inside HideAd, finds no
    // ad and reports nothing.
    const std::string code = std::exchange(state_->showing, {});
    const auto it = units_.find(code);
    const bool video = it != units_.end() && it->second.kind == AD_TYPE::reward_video;
    const bool pays = std::exchange(state_->showingPays, false);
    if (state_->drawer) state_->drawer->HideAd();
    Report({AdServiceReport::Kind::Closed, code, video && watchedToEnd && pays}, 0.0);
}

void LocalAdService::Click() {
    if (!state_->showing.empty()) Report({AdServiceReport::Kind::Clicked, state_->showing}, 0.0);
}

void LocalAdService::ForceNextLoad(std::string_view network, bool filled) {
    forcedLoads_.emplace_back(std::string(network), filled);
}

void LocalAdService::ForceNextReward(bool rewarded) { forcedReward_ = rewarded; }

void LocalAdService::Report(AdServiceReport report, double delay, std::function<bool(State&)> apply) {
    // Without a dispatcher apply does not run either, so a unit never becomes ready.
    if (!dispatcher_) {
        engine::Log::Warnf("LocalAdService: no dispatcher for report {} of {}; dropped", ReportName(report.kind), report.unit);
        return;
    }
    // The slot is taken now, on the main thread; the worker fills it.
    const auto ticket = dispatcher_->Expect(clock_() + delay);
    // The job holds shared pointers to the dispatcher and State rather than `this`, so its closure
    // can still run after the service is gone.
    Enqueue([dispatcher = dispatcher_, state = state_, ticket, report = std::move(report), apply = std::move(apply)]() mutable {
        dispatcher->Fulfil(ticket, [state = std::move(state), report = std::move(report), apply = std::move(apply)] {
            if (apply && !apply(*state)) return;
            if (state->sink) state->sink(report);
        });
    });
}

void LocalAdService::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!worker_.joinable()) worker_ = std::thread([this] { RunWorker(); });
    }
    wake_.notify_all();
}

void LocalAdService::RunWorker() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Waking with no jobs means stopping. Jobs still queued are run first, even after
        // stopping_ is set, so the slots taken for them are fulfilled.
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // The job runs unlocked so that Enqueue on the main thread does not wait for it.
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace game
