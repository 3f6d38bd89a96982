#pragma once
// ThirdSDK: the one door from game code to the platform's analytics, attribution,
// crash-report, remote-configuration and notification services. Every call is written to
// the trace (kind "sdk", {"op": NAME, ...arguments}) and handed to the backend; every
// event the services report comes back on the main thread through the dispatcher the game
// hands over, is traced ({"op": "event", "name": NAME, ...}) and goes to its subscribers
// in order.
// Without a backend of its own it runs on local services with no user data folder.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/SdkBackend.h"
#include "game/services/SdkEvent.h"

namespace engine {
class GameObject;
class MainThreadDispatcher;
}  // namespace engine

namespace game {

class ThirdSDK {
public:
    using Handler = std::function<void(const SdkEvent&)>;

    static ThirdSDK& inst();
    // The instance if one exists, without making one.
    static ThirdSDK* existing();
    // Stops the services' threads and forgets the backend, the dispatcher, the subscribers
    // and the ignore list (the process-wide reset).
    static void ResetInstance();

    ThirdSDK();
    ~ThirdSDK();
    ThirdSDK(const ThirdSDK&) = delete;
    ThirdSDK& operator=(const ThirdSDK&) = delete;

    // The services behind the facade; a session sets the local ones up for its user data.
    void SetBackend(std::unique_ptr<SdkBackend> backend);
    SdkBackend& backend() { return *backend_; }

    // The main-thread dispatcher every event is delivered through.
    void SetDispatcher(std::shared_ptr<engine::MainThreadDispatcher> dispatcher);
    const std::shared_ptr<engine::MainThreadDispatcher>& dispatcher() const { return dispatcher_; }

    // Subscribers of one kind of event, called on the main thread in subscription order.
    // Returns an id for Unsubscribe.
    int Subscribe(SdkEventKind kind, Handler handler);
    void Unsubscribe(int id);

    // --- Start-up --------------------------------------------------------------------------
    void ConfigureAnalytics(std::string_view appId);
    void ConfigureAttribution(std::string_view appId, bool firstStart);
    void InitLocalNotification();
    // Starts the services with the start-up object (traced by its name).
    void Start(engine::GameObject* host);
    // The app came back to the front.
    void OnAppActive();
    void RequestInstallReferrer();

    // --- Crash reports and notifications ---------------------------------------------------
    // An error, failed assertion or exception of the log, with its (possibly empty) name
    // and stack trace. Not traced: the log entry it comes from is.
    void RecordException(std::string_view name, std::string_view message, std::string_view stackTrace);
    void ScheduleLocalNotification(int id, double delaySeconds, std::string_view title, std::string_view text);

    // --- Remote values and analytics ---------------------------------------------------------
    void FetchRemoteConfig(double cacheExpirationSeconds);
    std::string GetCountryCode();
    // Events named in the ignore list never reach a service (traced with "ignored": true).
    void SendAnalyticsEvent(std::string_view name, const nlohmann::ordered_json& params);
    // Adds each comma-separated name to the ignore list; the list only grows.
    void SetIgnoreEvent(std::string_view commaList);
    bool IsIgnored(std::string_view name) const;

    // --- Social network ------------------------------------------------------------------
    // The answer comes as a SignInState event; isSignedIn follows the last one delivered.
    void SignIn();
    void SignOut();
    bool isSignedIn() const { return signedIn_; }
    // A sign-in was asked for and its answer (any SignInState event) has not come yet.
    bool isSigningIn() const { return signingIn_; }
    void Invite(std::string_view text);

    // Delivers `event` to the subscribers now (main thread only): what the dispatcher runs.
    void Deliver(const SdkEvent& event);

private:
    struct Subscriber {
        int id = 0;
        SdkEventKind kind;
        Handler handler;
    };

    void AttachBackend();

    std::unique_ptr<SdkBackend> backend_;
    std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
    std::vector<Subscriber> subscribers_;
    int nextId_ = 1;
    std::set<std::string, std::less<>> ignored_;
    bool signedIn_ = false;  // the social-network sign-in, as last reported
    bool signingIn_ = false;  // SignIn asked, no SignInState since
    // Lives as long as this instance; what the dispatcher holds checks it before delivering.
    std::shared_ptr<ThirdSDK*> self_;
};

}  // namespace game
