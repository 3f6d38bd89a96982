// The SDK start-up: what Init asks of the services, and how each event the services report
// comes back on the main thread, on a later frame, and what the game does with it.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/MainThreadDispatcher.h"
#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "tests/game/services/SdkFixture.h"

namespace game::test {
namespace {

using Lines = std::vector<std::string>;

// These tests run the start-up in ThirdInit against local services and compare everything it
// causes, in order. An event raised on the LocalSdk waits in a dispatcher until an engine frame
// drains it; ThirdInit then sends bus messages, stores a preference, keeps a value or calls one of
// its seams. The fixture records the trace lines of the services and the bus, and Take returns and
// clears them, so each comparison covers only what happened since the previous Take. The services,
// and any seams a test replaces, have to be in place before Init, which uses them at once.
TEST_F(SdkTest, InitSetsTheServicesUpStartsThemAndTheirReadinessReachesTheBusAfterTheirLatency) {
    UseLocalSdk(Settings(0.25, true));
    InitOnHost();
    EXPECT_EQ(Take(), (Lines{
                          R"(sdk {"op":"ConfigureAnalytics","app_id":"roll-local-analytics"})",
                          R"(sdk {"op":"ConfigureAttribution","app_id":"roll-local-attribution","first_start":false})",
                          R"(sdk {"op":"InitLocalNotification"})",
                          R"(sdk {"op":"Start","host":"GameInit"})",
                      }));
    // 11 frames of 1/45 s are 0.244 s: not yet; the 12th is past the latency.
    Frames(11);
    EXPECT_EQ(Take(), Lines{});
    // The key must be absent, not merely 0: it is written only when the readiness event has been
    // handled.
    EXPECT_FALSE(engine::Prefs::HasKey(ThirdInit::kUserCountryCodeKey));
    Frames(1);
    EXPECT_EQ(Take(), (Lines{
                          R"(sdk {"op":"event","name":"remote_config_ready"})",
                          R"(msg {"type":"THIRD_DEPENDENCES_OVER","payload":null})",
                          R"(msg {"type":"THIRD_FIREBASE_COMPLETE","payload":null})",
                      }));
    EXPECT_EQ(engine::Prefs::GetInt(ThirdInit::kUserCountryCodeKey), 1);
    // 30 frames are about 0.67 s, more than twice the latency, so a repeated report would have
    // shown up.
    Frames(30);
    EXPECT_EQ(Take(), Lines{}) << "the services report ready once";
}

TEST_F(SdkTest, ASecondInitOnlyRemembersTheObject) {
    UseLocalSdk();
    InitOnHost();
    // Drops the lines of the first Init, so that the empty list below speaks for the second one
    // alone.
    Take();
    engine::GameObject* later = engine::GameObject::Create("Later");
    ThirdInit::inst().Init(later);
    EXPECT_EQ(ThirdInit::inst().gameObject(), later);
    EXPECT_EQ(Take(), Lines{}) << "nothing is set up or started again";
}

// One event raised by the services, the bus messages and calls it leads to, and what the
// start-up then holds.
struct Reaction {
    const char* name;
    SdkEvent event;
    const char* traced;  // the event's own trace line
    Lines after;         // the trace lines after it
    // Whether the event leaves the stored country flag at 1; for the other rows the key stays
    // unset and reads as 0.
    bool countryFlag = false;
};

// The text is the link or the referrer, depending on the kind. ok matters for kinds that carry an
// outcome, such as a fetch or the tracking answer, and is true unless a row says otherwise.
SdkEvent Event(SdkEventKind kind, std::string text = {}, bool ok = true) {
    SdkEvent e;
    e.kind = kind;
    e.text = std::move(text);
    e.ok = ok;
    return e;
}

TEST_F(SdkTest, EachEventTheServicesReportLeadsToItsReaction) {
    SdkEvent attribution = Event(SdkEventKind::Attribution);
    attribution.data = {{"ad_network", "net"}, {"campaign_name", "spring"}};
    // Readiness, failure and the second analytics service all send THIRD_DEPENDENCES_OVER, but
    // only readiness adds THIRD_FIREBASE_COMPLETE, and a failure does not set the country flag. A
    // successful fetch passes the ignore list on to the facade; a failed one changes nothing.
    const Reaction reactions[] = {
        {"ready",
         Event(SdkEventKind::RemoteConfigReady),
         R"(sdk {"op":"event","name":"remote_config_ready"})",
         {R"(msg {"type":"THIRD_DEPENDENCES_OVER","payload":null})",
          R"(msg {"type":"THIRD_FIREBASE_COMPLETE","payload":null})"},
         true},
        {"failed",
         Event(SdkEventKind::RemoteConfigFailed),
         R"(sdk {"op":"event","name":"remote_config_failed"})",
         {R"(msg {"type":"THIRD_DEPENDENCES_OVER","payload":null})"}},
        {"second analytics ready",
         Event(SdkEventKind::Analytics2Ready),
         R"(sdk {"op":"event","name":"analytics2_ready"})",
         {R"(msg {"type":"THIRD_DEPENDENCES_OVER","payload":null})"},
         true},
        {"fetched",
         Event(SdkEventKind::RemoteConfigFetched),
         R"(sdk {"op":"event","name":"remote_config_fetched","ok":true})",
         {R"(sdk {"op":"SetIgnoreEvent","events":"game_end,Lotto"})"}},
        {"fetch failed",
         Event(SdkEventKind::RemoteConfigFetched, {}, false),
         R"(sdk {"op":"event","name":"remote_config_fetched","ok":false})",
         {}},
        {"deep link",
         Event(SdkEventKind::DeepLink, "roll://open"),
         R"(sdk {"op":"event","name":"deep_link","url":"roll://open"})",
         {}},
        {"referrer",
         Event(SdkEventKind::Referrer, "utm_source=x"),
         R"(sdk {"op":"event","name":"referrer","referrer":"utm_source=x"})",
         {}},
        {"attribution",
         attribution,
         R"(sdk {"op":"event","name":"attribution","data":{"ad_network":"net","campaign_name":"spring"}})",
         {}},
        {"tracking refused",
         Event(SdkEventKind::TrackingAnswer, {}, false),
         R"(sdk {"op":"event","name":"tracking_answer","allowed":false})",
         {}},
    };
    for (const Reaction& r : reactions) {
        SCOPED_TRACE(r.name);
        ResetGameState();
        // The flag is a stored preference: a 1 left by the "ready" row would break the "failed"
        // row, which expects 0.
        engine::Prefs::DeleteAll();
        LocalSdk& sdk = UseLocalSdk();
        std::vector<SdkEvent> attributed;
        // The seam supplies the ignore list as a fixed text, so the "fetched" row does not depend
        // on remote values.
        ThirdInit::inst().seams.ignoreEvents = [] { return std::string("game_end,Lotto"); };
        ThirdInit::inst().seams.attribution = [&](const SdkEvent& e) { attributed.push_back(e); };
        InitOnHost();
        // The start-up gets a frame of its own and its lines are dropped, which leaves only the
        // raised event in the comparisons below.
        Frames(1);
        Take();

        sdk.Raise(r.event);
        EXPECT_EQ(Take(), Lines{}) << "nothing reaches the game before the next frame";
        Frames(1);
        // The event's own trace line comes first, since it is written before the reactions to the
        // event.
        Lines expected{r.traced};
        expected.insert(expected.end(), r.after.begin(), r.after.end());
        EXPECT_EQ(Take(), expected);
        EXPECT_EQ(engine::Prefs::GetInt(ThirdInit::kUserCountryCodeKey), r.countryFlag ? 1 : 0);

        const ThirdInit& init = ThirdInit::inst();
        // The link is only held in this row, because no remote configuration has become ready; the
        // next test shows it being passed on.
        EXPECT_EQ(init.pendingDeepLink(), r.event.kind == SdkEventKind::DeepLink ? "roll://open" : "");
        EXPECT_EQ(init.referrer(), r.event.kind == SdkEventKind::Referrer ? "utm_source=x" : "");
        EXPECT_EQ(attributed.size(), r.event.kind == SdkEventKind::Attribution ? 1u : 0u);
        if (!attributed.empty()) {
            EXPECT_EQ(attributed[0].data, attribution.data);
        }
        EXPECT_EQ(init.trackingAllowed(), false);
        // Only a successful fetch installs the list, so "Lotto" stays unignored in every other
        // row, the failed fetch included.
        EXPECT_EQ(ThirdSDK::inst().IsIgnored("Lotto"), r.event.kind == SdkEventKind::RemoteConfigFetched && r.event.ok);
    }
}

TEST_F(SdkTest, TheRemoteValuesAreReadBeforeTheBusHearsTheyAreReadyAndAHeldDeepLinkGoesOnOnce) {
    LocalSdk& sdk = UseLocalSdk();
    Lines order;
    ThirdInitSeams& seams = ThirdInit::inst().seams;
    seams.initDefaultRemoteConfig = [&] { order.push_back("defaults"); };
    seams.readRemoteConfig = [&] { order.push_back("read"); };
    seams.forwardDeepLink = [&](const std::string& link) { order.push_back("link " + link); };
    // A second listener writes into the same list as the seams, which puts calls and trace lines
    // in one sequence. Bus lines are named by their "type" and service lines by their "op", so
    // each raised event appears as "event".
    const int listener = engine::Trace::AddListener(
        [&](std::string_view, const engine::TraceFields& f) { order.push_back(f.value("type", f.value("op", ""))); },
        "sdk,msg");
    InitOnHost();
    // The link arrives before the configuration is ready, so it has to wait. All three events are
    // handled in the single frame below, in the order they were raised.
    sdk.Raise(Event(SdkEventKind::DeepLink, "roll://a"));
    sdk.Raise(Event(SdkEventKind::RemoteConfigReady));
    sdk.Raise(Event(SdkEventKind::Analytics2Ready));
    Frames(1);
    // The listener refers to a local list, so it must be gone before the test returns.
    engine::Trace::RemoveListener(listener);
    // The link follows THIRD_FIREBASE_COMPLETE, when the values have been read and the bus has
    // been told. The second analytics event reads the values again but does not repeat the link.
    EXPECT_EQ(order, (Lines{"defaults", "ConfigureAnalytics", "ConfigureAttribution", "InitLocalNotification", "Start",
                            "event", "event", "read", "THIRD_DEPENDENCES_OVER", "THIRD_FIREBASE_COMPLETE",
                            "link roll://a", "event", "read", "THIRD_DEPENDENCES_OVER"}));
    EXPECT_EQ(ThirdInit::inst().pendingDeepLink(), "");
}

TEST_F(SdkTest, OnlyAFirstStartAsksForTheInstallReferrerOnceTheRemoteConfigurationIsComplete) {
    for (const bool firstStart : {true, false}) {
        SCOPED_TRACE(firstStart ? "first start" : "later start");
        ResetGameState();
        engine::Prefs::DeleteAll();
        // A stored first-awake time marks a later start; the emptied preferences stand for a first
        // one.
        if (!firstStart) engine::Prefs::SetString(CharModel::kFirstAwakeKey, "1700000000");
        // Has to come after the preference is prepared and before Init, so that the start-up finds
        // the answer settled.
        CharModel::inst().InitFirstAwake();
        LocalSdk& sdk = UseLocalSdk(Settings(0.1));
        InitOnHost();
        Take();
        sdk.Raise(Event(SdkEventKind::RemoteConfigReady));
        Frames(1);
        Lines seen = Take();
        const bool asked = std::find(seen.begin(), seen.end(), R"(sdk {"op":"RequestInstallReferrer"})") != seen.end();
        EXPECT_EQ(asked, firstStart);
        // The referrer comes back after the latency of 0.1 s, which is 4.5 frames, so five frames
        // (0.111 s) are enough.
        Frames(5);
        EXPECT_EQ(ThirdInit::inst().referrer(), firstStart ? std::string(LocalSdk::kOrganicReferrer) : "");
    }
}

TEST_F(SdkTest, ComingBackToTheFrontTellsTheServicesOnceInitHasRun) {
    UseLocalSdk();
    ThirdInit::inst().OnActive();
    EXPECT_EQ(Take(), Lines{}) << "before Init the tracking step has not passed";
    InitOnHost();
    Take();
    ThirdInit::inst().OnActive();
    EXPECT_EQ(Take(), Lines{R"(sdk {"op":"OnAppActive"})"});
}

TEST_F(SdkTest, WithoutAHostObjectTheCallerDrainsTheDispatcher) {
    LocalSdk& sdk = UseLocalSdk();
    // Without a host object no frame drains the dispatcher, so events stay queued until the caller
    // drains it.
    ThirdInit::inst().Init(nullptr);
    Take();
    sdk.Raise(Event(SdkEventKind::RemoteConfigFailed));
    Frames(3);
    EXPECT_EQ(Take(), Lines{}) << "no frame drains it";
    ThirdInit::inst().dispatcher()->Drain(1.0);
    EXPECT_EQ(Take(), (Lines{R"(sdk {"op":"event","name":"remote_config_failed"})",
                             R"(msg {"type":"THIRD_DEPENDENCES_OVER","payload":null})"}));
}

}  // namespace
}  // namespace game::test
