#pragma once
// The platform side of the SDK layer: what analytics, attribution, crash-report,
// remote-configuration and notification services must offer the game. ThirdSDK is the
// only caller; the local services (LocalSdk) are one implementation, a phone build's
// platform SDKs another. Calls come on the main thread; events go back through the
// dispatcher handed over in Attach, from whatever thread the service answers on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/services/SdkEvent.h"

namespace engine {
class MainThreadDispatcher;
}

namespace game {

// A local notification as the game asks for it.
struct LocalNotification {
    int id = 0;                 // a later one with the same id replaces it
    double delaySeconds = 0.0;  // from now
    std::string title;
    std::string text;
};

class SdkBackend {
public:
    // Delivers one event to the game; call it only on the main thread (through the dispatcher).
    using EventSink = std::function<void(const SdkEvent&)>;

    virtual ~SdkBackend() = default;

    // Where events go: `dispatcher` queues them to the main thread, where `sink` hands them
    // to the game. Called again when the game hands over a new dispatcher.
    virtual void Attach(std::shared_ptr<engine::MainThreadDispatcher> dispatcher, EventSink sink) = 0;

    virtual void ConfigureAnalytics(std::string_view appId) = 0;
    virtual void ConfigureAttribution(std::string_view appId, bool firstStart) = 0;
    virtual void InitLocalNotification() = 0;
    // Starts the services; the remote-configuration framework then reports ready or failed.
    virtual void Start() = 0;
    virtual void RecordException(std::string_view name, std::string_view message, std::string_view stackTrace) = 0;
    virtual void RequestInstallReferrer() = 0;
    virtual void SetAppActive() = 0;
    virtual void ScheduleLocalNotification(const LocalNotification& notification) = 0;

    // Remote values: a fetch reports RemoteConfigFetched when it ends.
    virtual void FetchRemoteConfig(double cacheExpirationSeconds) = 0;
    // The device's country code ("US").
    virtual std::string CountryCode() = 0;
    // One analytics event, already past the ignore list.
    virtual void SendAnalyticsEvent(std::string_view name, const nlohmann::ordered_json& params) = 0;

    // The social network: signing in or out reports SignInState when it ends; an invitation
    // goes out with the game's text.
    virtual void SignIn() = 0;
    virtual void SignOut() = 0;
    virtual void Invite(std::string_view text) = 0;
};

}  // namespace game
