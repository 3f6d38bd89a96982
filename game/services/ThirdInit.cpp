/*
 * Runs the SDK start-up once and turns the services' events into game messages and calls of the
 * `seams` steps. Init wires the dispatcher and the subscriptions before it starts the services, so
 * their first reports already find a listener. Events then arrive through ThirdSDK in OnEvent,
 * which either acts at once or stores what they carry. A deep link waits in pendingDeepLink_ until
 * a readiness event lets it go on to analytics.
 */
#include "game/services/ThirdInit.h"

#include "engine/core/GameObject.h"
#include "engine/services/DispatcherHost.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "game/framework/Message.h"
#include "game/services/ThirdSDK.h"

namespace game {
namespace {

std::unique_ptr<ThirdInit>& Slot() {
    // The SDK layer's own slot is made first, so that at exit this one goes before it.
    ThirdSDK::existing();
    static std::unique_ptr<ThirdInit> instance;
    return instance;
}

// SignInState is left out: OnEvent has nothing to do for it.
constexpr SdkEventKind kSubscribed[] = {
    SdkEventKind::RemoteConfigReady, SdkEventKind::RemoteConfigFailed, SdkEventKind::Analytics2Ready,
    SdkEventKind::RemoteConfigFetched, SdkEventKind::Attribution,       SdkEventKind::DeepLink,
    SdkEventKind::Referrer,           SdkEventKind::TrackingAnswer,
};

}  // namespace

ThirdInit& ThirdInit::inst() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<ThirdInit>();
    return *slot;
}

void ThirdInit::ResetInstance() { Slot().reset(); }

// The handlers capture `this`, so they must be gone before the object is. existing() is used
// because inst() would create an SDK layer just to unsubscribe from it.
ThirdInit::~ThirdInit() {
    ThirdSDK* sdk = ThirdSDK::existing();
    if (!sdk) return;
    for (const int id : sdkSubscriptions_) sdk->Unsubscribe(id);
}

void ThirdInit::Init(engine::GameObject* gameObject) {
    gameObject_ = gameObject;
    if (initialized_) return;
    initialized_ = true;

    // This step runs inside Init, so `seams` has to be filled before Init is called.
    if (seams.initDefaultRemoteConfig) seams.initDefaultRemoteConfig();

    ThirdSDK& sdk = ThirdSDK::inst();
    dispatcher_ = std::make_shared<engine::MainThreadDispatcher>();
    if (gameObject) gameObject->AddComponent<engine::DispatcherHost>()->SetDispatcher(dispatcher_);
    sdk.SetDispatcher(dispatcher_);

    for (const SdkEventKind kind : kSubscribed) {
        sdkSubscriptions_.push_back(sdk.Subscribe(kind, [this](const SdkEvent& event) { OnEvent(event); }));
    }
    onFirebaseComplete_ = Message::Subscribe(
        MsgType::THIRD_FIREBASE_COMPLETE, Listener::Of(this, [](ThirdInit* self) { self->OnFirebaseComplete(); }));

    sdk.ConfigureAnalytics(kAnalyticsAppId);
    sdk.ConfigureAttribution(kAttributionAppId, CharModel::inst().isFirstAwake());
    sdk.InitLocalNotification();
    // There is no permission dialog before the first resume: the step counts as passed.
    trackingPassed_ = true;
    // Start comes last: by now the backend is attached, configured and subscribed to.
    sdk.Start(gameObject);
}

void ThirdInit::OnActive() {
    if (trackingPassed_) ThirdSDK::inst().OnAppActive();
}

void ThirdInit::OnEvent(const SdkEvent& event) {
    switch (event.kind) {
        case SdkEventKind::RemoteConfigReady: OnRemoteConfigReady(true); break;
        case SdkEventKind::Analytics2Ready: OnRemoteConfigReady(false); break;
        case SdkEventKind::RemoteConfigFailed: Message::Send(MsgType::THIRD_DEPENDENCES_OVER); break;
        case SdkEventKind::RemoteConfigFetched:
            // When the fetchComplete step is set, its answer alone decides and event.ok is not
            // looked at here. Without an ignoreEvents step an empty list is passed, which adds no
            // names.
            if (seams.fetchComplete ? seams.fetchComplete(event) : event.ok) {
                ThirdSDK::inst().SetIgnoreEvent(seams.ignoreEvents ? seams.ignoreEvents() : std::string());
            }
            break;
        case SdkEventKind::Attribution:
            if (seams.attribution) seams.attribution(event);
            break;
        // Only the latest link is kept; a second one arriving before the hand-over replaces the
        // first.
        case SdkEventKind::DeepLink: pendingDeepLink_ = event.text; break;
        case SdkEventKind::Referrer: referrer_ = event.text; break;
        case SdkEventKind::TrackingAnswer: trackingAllowed_ = event.ok; break;
        case SdkEventKind::SignInState: break;  // the settings window's sign-in bar follows it
    }
}

// Runs for both RemoteConfigReady and Analytics2Ready, so possibly twice; only the former sends
// THIRD_FIREBASE_COMPLETE. The values are read before the messages go out, so that listeners find
// them in place.
void ThirdInit::OnRemoteConfigReady(bool sendFirebaseComplete) {
    if (seams.readRemoteConfig) seams.readRemoteConfig();
    Message::Send(MsgType::THIRD_DEPENDENCES_OVER);
    if (sendFirebaseComplete) Message::Send(MsgType::THIRD_FIREBASE_COMPLETE);
    if (engine::Prefs::GetInt(kUserCountryCodeKey) != 1) engine::Prefs::SetInt(kUserCountryCodeKey, 1);
    // Clearing the link keeps the second readiness event from forwarding it again. With no
    // forwardDeepLink step it stays pending.
    if (!pendingDeepLink_.empty() && seams.forwardDeepLink) {
        seams.forwardDeepLink(pendingDeepLink_);
        pendingDeepLink_.clear();
    }
}

// Reached through the THIRD_FIREBASE_COMPLETE message, which OnRemoteConfigReady sends.
void ThirdInit::OnFirebaseComplete() {
    if (CharModel::inst().isFirstAwake()) ThirdSDK::inst().RequestInstallReferrer();
}

}  // namespace game
