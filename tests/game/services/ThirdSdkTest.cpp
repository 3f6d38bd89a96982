// The facade: events reach their subscribers in order on the main thread, a sign-in is under
// way until its answer, the ignore list keeps analytics events from the services, and crash
// reports reach the crash log.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/device/Device.h"
#include "engine/services/CrashReportFile.h"
#include "engine/services/MainThreadDispatcher.h"
#include "tests/game/services/SdkFixture.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// These tests use the ThirdSDK facade directly, without the start-up in ThirdInit. Events the
// local services raise go through a dispatcher to the facade, which hands them to the subscribers
// of their kind; calls go the other way, from the facade to the services, and leave trace lines.
// Since ThirdInit does not run, a test that needs answers sets a dispatcher itself and drains it
// by hand, as no frame does it.
TEST_F(SdkTest, SubscribersHearTheirKindInSubscriptionOrderAndMayLeaveWhileHearing) {
    LocalSdk& sdk = UseLocalSdk();
    ThirdSDK& facade = ThirdSDK::inst();
    facade.SetDispatcher(std::make_shared<engine::MainThreadDispatcher>());
    Lines heard;
    // Declared ahead of the subscription because the handler needs its own id, which Subscribe
    // returns only after the handler has been built. Capturing it by reference works since the
    // handler first runs in Drain, when the id is set.
    int second = 0;
    facade.Subscribe(SdkEventKind::DeepLink, [&](const SdkEvent& e) { heard.push_back("first " + e.text); });
    second = facade.Subscribe(SdkEventKind::DeepLink, [&](const SdkEvent& e) {
        heard.push_back("second " + e.text);
        facade.Unsubscribe(second);
    });
    facade.Subscribe(SdkEventKind::Referrer, [&](const SdkEvent& e) { heard.push_back("referrer " + e.text); });
    SdkEvent link;
    link.kind = SdkEventKind::DeepLink;
    link.text = "a";
    sdk.Raise(link);
    link.text = "b";
    sdk.Raise(link);
    facade.dispatcher()->Drain(0.0);
    // Leaving takes effect from the next event: "a" reaches both handlers, "b" only the first,
    // even though both events are handled in one Drain. The referrer handler hears neither.
    EXPECT_EQ(heard, (Lines{"first a", "second a", "first b"}));
}

TEST_F(SdkTest, ASignInIsUnderWayUntilAnyAnswerArrives) {
    UseLocalSdk();
    ThirdSDK& facade = ThirdSDK::inst();
    facade.SetDispatcher(std::make_shared<engine::MainThreadDispatcher>());
    facade.SignOut();  // a sign-out asks for no sign-in
    EXPECT_FALSE(facade.isSigningIn());
    facade.SignIn();
    EXPECT_TRUE(facade.isSigningIn());
    facade.dispatcher()->Drain(1e9);  // the service's answers: signed out, then in
    EXPECT_FALSE(facade.isSigningIn());
    EXPECT_TRUE(facade.isSignedIn());
    // A refusal (the player backed out of the platform's screen) ends it too.
    facade.SignIn();
    SdkEvent refused;
    refused.kind = SdkEventKind::SignInState;
    refused.ok = false;
    // Deliver reaches the facade at once, without the dispatcher, so the refusal overtakes the
    // service's own answer to this second sign-in.
    facade.Deliver(refused);
    EXPECT_FALSE(facade.isSigningIn());
    // The refusal also ends the signed-in state left by the first sign-in.
    EXPECT_FALSE(facade.isSignedIn());
    // Runs the answers still queued, so that none is left over when the test ends.
    facade.dispatcher()->Drain(1e9);
}

TEST_F(SdkTest, AnalyticsEventsOnTheIgnoreListNeverReachTheServices) {
    UseLocalSdk();
    ThirdSDK& facade = ThirdSDK::inst();
    // The list only grows: the empty text does not clear it and "lotto" is added to the earlier
    // names. The empty piece between the two commas is dropped, which is why the event with an
    // empty name below still goes through.
    facade.SetIgnoreEvent("game_end,,Lotto");
    facade.SetIgnoreEvent("");
    facade.SetIgnoreEvent("lotto");
    Take();
    for (const char* name : {"game_end", "Lotto", "lotto", "game_start", ""}) {
        facade.SendAnalyticsEvent(name, {{"level", 3}});
    }
    // Ignored events are traced too, marked "ignored", so the trace shows each call whether or not
    // the services got it.
    EXPECT_EQ(Take(), (Lines{
                          R"(sdk {"op":"SendAnalyticsEvent","name":"game_end","params":{"level":3},"ignored":true})",
                          R"(sdk {"op":"SendAnalyticsEvent","name":"Lotto","params":{"level":3},"ignored":true})",
                          R"(sdk {"op":"SendAnalyticsEvent","name":"lotto","params":{"level":3},"ignored":true})",
                          R"(sdk {"op":"SendAnalyticsEvent","name":"game_start","params":{"level":3}})",
                          R"(sdk {"op":"SendAnalyticsEvent","name":"","params":{"level":3}})",
                      }));
}

TEST_F(SdkTest, CrashReportsGoToTheCrashLogAndAreNotTracedTwice) {
    // The process id in the name keeps test processes running side by side out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("sdk-crash-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        engine::CrashReportFile crashLog(dir / "crash.log");
        UseLocalSdk(Settings(0.25, false, {}, &crashLog));
        // With an empty name and an empty stack the log line is the message alone, without the ":
        // " and " | " that join the three parts in the next report.
        ThirdSDK::inst().RecordException("", "@WindowManager unregister GM_CONSOLE", "");
        ThirdSDK::inst().RecordException("NullReference", "no wheel", "GameControl.Build");
        ResetGameState();  // the services let go of the log before it closes
    }
    // Read only after the block has closed the log, so everything written is in the file.
    std::ifstream in(dir / "crash.log");
    std::stringstream text;
    text << in.rdbuf();
    const std::string log = text.str();
    EXPECT_NE(log.find(" error @WindowManager unregister GM_CONSOLE\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" error NullReference: no wheel | GameControl.Build\n"), std::string::npos) << log;
    EXPECT_EQ(Take(), Lines{});
    fs::remove_all(dir);
}

TEST_F(SdkTest, TheCountryCodeIsTheDevicesAndEveryCallIsTracedWithItsArguments) {
    UseLocalSdk();
    ThirdSDK& facade = ThirdSDK::inst();
    facade.SetDispatcher(std::make_shared<engine::MainThreadDispatcher>());
    engine::Device::SetCountryOverride("BR");
    EXPECT_EQ(facade.GetCountryCode(), "BR");
    // The override is global to the device layer, so it is lifted before it can reach other tests.
    engine::Device::SetCountryOverride({});
    facade.FetchRemoteConfig(900);
    facade.ScheduleLocalNotification(3, 60.5, "T", "x");
    // The last line comes from the service itself and appears without a Drain, so the notification
    // is scheduled within the call. The whole number 900 is traced as 900.0 because the facade
    // passes seconds on as a floating-point value.
    EXPECT_EQ(Take(), (Lines{
                          R"(sdk {"op":"GetCountryCode","answer":"BR"})",
                          R"(sdk {"op":"FetchRemoteConfig","cache_seconds":900.0})",
                          R"(sdk {"op":"ScheduleLocalNotification","id":3,"delay":60.5,"title":"T","text":"x"})",
                          R"(sdk {"op":"notification_scheduled","id":3,"at":1715680861,"stored":false})",
                      }));
}

}  // namespace
}  // namespace game::test
