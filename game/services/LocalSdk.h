#pragma once
// The local services behind ThirdSDK on machines without a platform SDK: they answer as
// the platform would, from a worker thread, a short latency after the request, through the
// main-thread dispatcher. The latency is counted on the engine's frame clock (simulated in
// headless runs), and each answer's place in the queue is taken when the request is made,
// so a seed and a script give the same run however the threads are scheduled.
//   - Start: the remote-configuration framework reports ready after the latency (unless
//     the services are told to wait for a script to say what happens);
//   - FetchRemoteConfig: the values published in the remote values file, read when the
//     fetch is asked for and answered after the file's latency (or the services' own);
//   - RequestInstallReferrer: the referrer of an install from no campaign;
//   - crash reports go to the session's crash log; notifications to LocalNotifications;
//   - the country code is the device's;
//   - analytics events go to LocalAnalytics (the trace and analytics.jsonl).
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "game/services/LocalAnalytics.h"
#include "game/services/LocalNotifications.h"
#include "game/services/RemoteValuesFile.h"
#include "game/services/SdkBackend.h"

namespace engine {
class CrashReportFile;
class MainThreadDispatcher;
}  // namespace engine

namespace game {

struct LocalSdkSettings {
    std::filesystem::path userDataDir;                 // notifications.json goes here; empty: in memory
    engine::CrashReportFile* crashReports = nullptr;   // the crash log; null: crash reports are only logged
    double latency = 0.25;                              // seconds from a request to its answer
    // Start makes the remote-configuration framework report ready by itself; off when a
    // script plays the platform and raises every event itself.
    bool answerStart = true;
    std::uintmax_t analyticsMaxBytes = LocalAnalytics::kDefaultMaxBytes;  // analytics.jsonl's size limit
    // The published remote values (see RemoteValuesFile.h). Empty: remote_config.json in
    // the user data folder, and nothing published when that is absent.
    std::filesystem::path remoteConfigFile;
};

class LocalSdk : public SdkBackend {
public:
    // The referrer an install from no campaign reports.
    static constexpr std::string_view kOrganicReferrer = "utm_source=(not set)&utm_medium=organic";
    // The remote values file looked for in the user data folder.
    static constexpr std::string_view kRemoteConfigFileName = "remote_config.json";
    // A throttled fetch may be asked again this many seconds later.
    static constexpr double kThrottleSeconds = 3600.0;

    explicit LocalSdk(LocalSdkSettings settings = {});
    // Stops the worker once it has given the answers already asked for.
    ~LocalSdk() override;
    LocalSdk(const LocalSdk&) = delete;
    LocalSdk& operator=(const LocalSdk&) = delete;

    void Attach(std::shared_ptr<engine::MainThreadDispatcher> dispatcher, EventSink sink) override;
    void ConfigureAnalytics(std::string_view appId) override;
    void ConfigureAttribution(std::string_view appId, bool firstStart) override;
    void InitLocalNotification() override;
    void Start() override;
    void RecordException(std::string_view name, std::string_view message, std::string_view stackTrace) override;
    void RequestInstallReferrer() override;
    void SetAppActive() override;
    void ScheduleLocalNotification(const LocalNotification& notification) override;
    void FetchRemoteConfig(double cacheExpirationSeconds) override;
    std::string CountryCode() override;
    void SendAnalyticsEvent(std::string_view name, const nlohmann::ordered_json& params) override;
    // Signing in or out always succeeds, answered after the latency; an invitation is sent
    // to nobody.
    void SignIn() override;
    void SignOut() override;
    void Invite(std::string_view text) override;

    // Raises `event` the way the platform would: from the worker thread, through the
    // dispatcher, `delay` seconds from now on the frame clock (scripts, tests).
    void Raise(SdkEvent event, double delay = 0.0);

    const LocalSdkSettings& settings() const { return settings_; }
    LocalNotifications& notifications() { return notifications_; }
    LocalAnalytics& analytics() { return analytics_; }

private:
    // The answer a fetch gets now, with its latency.
    RemoteValuesFile PublishedRemoteValues() const;
    void RunWorker();
    void Enqueue(std::function<void()> job);

    LocalSdkSettings settings_;
    LocalNotifications notifications_;
    LocalAnalytics analytics_;
    std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
    EventSink sink_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread worker_;  // started with the first answer
};

}  // namespace game
