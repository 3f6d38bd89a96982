/*
 * Stands in for a platform SDK: a request becomes an SdkEvent that Raise books with the dispatcher
 * and a worker thread hands over. Attach has to come before the first request, since Raise drops
 * events while there is no dispatcher. The job queue and stop flag are shared between the threads
 * under mutex_, while settings, dispatcher and sink are read on the calling side only. Analytics,
 * notifications and crash reports skip the queue and are passed on directly.
 */
#include "game/services/LocalSdk.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"
#include "engine/services/CrashReportFile.h"
#include "engine/services/MainThreadDispatcher.h"
#include "game/services/RemoteFetchAnswer.h"
#include "game/services/RemoteValuesFile.h"

namespace game {
namespace {

SdkEvent MakeEvent(SdkEventKind kind) {
    SdkEvent event;
    event.kind = kind;
    return event;
}

}  // namespace

// settings_ is declared first, so it is filled before the members that read it; the parameter has
// been moved from by then.
LocalSdk::LocalSdk(LocalSdkSettings settings)
    : settings_(std::move(settings)),
      notifications_(settings_.userDataDir),
      analytics_(settings_.userDataDir, LocalAnalytics::SessionAt(engine::WallClock::Now()),
                 settings_.analyticsMaxBytes) {}

LocalSdk::~LocalSdk() {
    {
        // Set under the mutex so that the worker cannot miss the flag between testing its
        // condition and going to sleep. The lock ends before the join because the worker needs it
        // to finish.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void LocalSdk::Attach(std::shared_ptr<engine::MainThreadDispatcher> dispatcher, EventSink sink) {
    dispatcher_ = std::move(dispatcher);
    sink_ = std::move(sink);
}

// The local analytics and attribution services need no set-up.
void LocalSdk::ConfigureAnalytics(std::string_view) {}
void LocalSdk::ConfigureAttribution(std::string_view, bool) {}
void LocalSdk::SetAppActive() {}

void LocalSdk::SendAnalyticsEvent(std::string_view name, const nlohmann::ordered_json& params) {
    analytics_.Record(name, params, engine::WallClock::Now());
}

void LocalSdk::InitLocalNotification() { notifications_.Load(); }

void LocalSdk::Start() {
    if (settings_.answerStart) Raise(MakeEvent(SdkEventKind::RemoteConfigReady), settings_.latency);
}

void LocalSdk::RecordException(std::string_view name, std::string_view message, std::string_view stackTrace) {
    if (!settings_.crashReports) return;
    std::string text = name.empty() ? std::string(message) : fmt::format("{}: {}", name, message);
    if (!stackTrace.empty()) text += fmt::format(" | {}", stackTrace);
    settings_.crashReports->Record(engine::LogLevel::Error, text);
}

void LocalSdk::RequestInstallReferrer() {
    SdkEvent referrer = MakeEvent(SdkEventKind::Referrer);
    referrer.text = kOrganicReferrer;
    Raise(std::move(referrer), settings_.latency);
}

void LocalSdk::ScheduleLocalNotification(const LocalNotification& notification) {
    notifications_.Schedule(notification, engine::WallClock::Now());
}

RemoteValuesFile LocalSdk::PublishedRemoteValues() const {
    // A configured file is read even when it is missing, which gives a failed answer; an absent
    // default file gives an ok answer with no values.
    if (!settings_.remoteConfigFile.empty()) return ReadRemoteValuesFile(settings_.remoteConfigFile);
    if (!settings_.userDataDir.empty()) {
        const std::filesystem::path file = settings_.userDataDir / kRemoteConfigFileName;
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) return ReadRemoteValuesFile(file);
    }
    return {};
}

// The cache expiration is ignored: each call looks for the file and reads it again.
void LocalSdk::FetchRemoteConfig(double) {
    // Read when asked (one small file per fetch), answered later from the worker.
    RemoteValuesFile published = PublishedRemoteValues();
    // The file can say throttled but not until when, so the end is worked out here: asked at
    // 1700000000, the detail becomes "1700003600".
    if (published.answer.status == RemoteFetchStatus::Throttled && published.answer.detail.empty()) {
        published.answer.detail = fmt::format("{:.0f}", engine::WallClock::Now() + kThrottleSeconds);
    }
    Raise(MakeFetchEvent(published.answer), published.latency.value_or(settings_.latency));
}

std::string LocalSdk::CountryCode() { return engine::Device::country(); }

void LocalSdk::SignIn() {
    SdkEvent state = MakeEvent(SdkEventKind::SignInState);
    state.ok = true;
    Raise(std::move(state), settings_.latency);
}

void LocalSdk::SignOut() {
    SdkEvent state = MakeEvent(SdkEventKind::SignInState);
    state.ok = false;
    Raise(std::move(state), settings_.latency);
}

void LocalSdk::Invite(std::string_view) {}

void LocalSdk::Raise(SdkEvent event, double delay) {
    if (!dispatcher_) {
        engine::Log::Warnf("LocalSdk: no dispatcher to deliver {} through; dropped", SdkEventName(event.kind));
        return;
    }
    // The slot is taken now, on the main thread; the worker fills it.
    const auto ticket = dispatcher_->Expect(engine::Time::realtimeSinceStartupAsDouble() + delay);
    // The job owns copies of the dispatcher and the sink, so the worker reads neither member;
    // mutable lets it move them on.
    Enqueue([dispatcher = dispatcher_, sink = sink_, ticket, event = std::move(event)]() mutable {
        dispatcher->Fulfil(ticket, [sink = std::move(sink), event = std::move(event)] { sink(event); });
    });
}

void LocalSdk::Enqueue(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Started on first use and joinable until the destructor joins it, so there is one worker
        // at most. It waits for the mutex until this block ends.
        if (!worker_.joinable()) worker_ = std::thread([this] { RunWorker(); });
    }
    wake_.notify_all();
}

void LocalSdk::RunWorker() {
    std::unique_lock lock(mutex_);
    while (true) {
        // Testing jobs_ also covers a job queued before the wait began, whose notification found
        // nobody waiting.
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Answers already promised are still given when stopping: a slot the dispatcher
        // expects is never left empty.
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // The job runs unlocked so that Enqueue is not held up by it; the lock is taken back
        // before the queue is looked at again.
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace game
