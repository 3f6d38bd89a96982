#pragma once
// ThirdInit: starts the SDK layer when the game comes up and reacts to what its services
// report: the remote configuration's readiness (THIRD_DEPENDENCES_OVER, then
// THIRD_FIREBASE_COMPLETE), the install referrer on a first start, deep links and
// attribution for analytics. One instance, `inst`; the start-up object calls Init with its
// own scene object, and OnActive when the app comes back.
#include <functional>
#include <memory>
#include <string>

#include "game/framework/Subscription.h"
#include "game/services/SdkEvent.h"

namespace engine {
class GameObject;
class MainThreadDispatcher;
}  // namespace engine

namespace game {

// The steps of the SDK start-up that belong to the remote configuration and analytics.
// Empty steps do nothing; the remote configuration and analytics fill them when they come.
struct ThirdInitSeams {
    std::function<void()> initDefaultRemoteConfig;  // the table of default remote values
    std::function<void()> readRemoteConfig;         // read the remote values over the defaults
    std::function<std::string()> ignoreEvents;      // the remote list of analytics events to drop
    // The end of a fetch: puts the fetched values in force; returns whether it did (then
    // the ignore list is read). Empty: a fetch counts as in force when it succeeded.
    std::function<bool(const SdkEvent& event)> fetchComplete;
    // A deep link that arrived before analytics was ready, handed on once it is.
    std::function<void(const std::string& link)> forwardDeepLink;
    std::function<void(const SdkEvent& event)> attribution;  // attribution data, for analytics
};

class ThirdInit {
public:
    // Application ids of the analytics and attribution services (settings of the build).
    static constexpr std::string_view kAnalyticsAppId = "roll-local-analytics";
    static constexpr std::string_view kAttributionAppId = "roll-local-attribution";
    // Stored flag set once the remote configuration has been ready on this device.
    static constexpr std::string_view kUserCountryCodeKey = "userCountryCode";

    static ThirdInit& inst();
    static void ResetInstance();

    ThirdInit() = default;
    ~ThirdInit();
    ThirdInit(const ThirdInit&) = delete;
    ThirdInit& operator=(const ThirdInit&) = delete;

    // Once: defaults of the remote values, a main-thread dispatcher drained by `gameObject`
    // every frame (none when it is null: the caller drains dispatcher() itself), the event
    // subscriptions, the services' set-up and their start. Later calls only remember the object.
    void Init(engine::GameObject* gameObject);
    // The app is active again: told to the SDK layer once the tracking-permission step passed.
    void OnActive();

    bool initialized() const { return initialized_; }
    engine::GameObject* gameObject() const { return gameObject_; }
    const std::shared_ptr<engine::MainThreadDispatcher>& dispatcher() const { return dispatcher_; }
    // The install referrer the services reported ("" until they do).
    const std::string& referrer() const { return referrer_; }
    // A deep link not yet handed to analytics.
    const std::string& pendingDeepLink() const { return pendingDeepLink_; }
    bool trackingPassed() const { return trackingPassed_; }
    bool trackingAllowed() const { return trackingAllowed_; }

    ThirdInitSeams seams;

private:
    void OnRemoteConfigReady(bool sendFirebaseComplete);
    void OnEvent(const SdkEvent& event);
    void OnFirebaseComplete();

    bool initialized_ = false;
    engine::GameObject* gameObject_ = nullptr;
    std::shared_ptr<engine::MainThreadDispatcher> dispatcher_;
    std::vector<int> sdkSubscriptions_;
    Subscription onFirebaseComplete_;
    std::string referrer_;
    std::string pendingDeepLink_;
    bool trackingPassed_ = false;
    bool trackingAllowed_ = false;
};

}  // namespace game
