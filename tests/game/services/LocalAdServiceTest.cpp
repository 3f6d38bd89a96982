// The local ad service: answers after each network's latency through the main-thread
// dispatcher, the even fill spread, shows that close by themselves or by the player, the
// forced answers of scripts, and its settings file.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/MainThreadDispatcher.h"
#include "game/services/ads/LocalAdService.h"
#include "game/services/ads/LocalAdSettings.h"

namespace game::test {
namespace {

// Drives the ad service on a clock moved by hand, so no test waits. A test calls Start first,
// since the service is null until then, then asks for loads, shows and closes; At(t) moves the
// clock, drains the dispatcher and returns the reports since the last drain as short lines. What a
// call causes therefore shows up only in the next At, even when the clock stands still. The
// settings parser is tested at the end without this fixture.
class LocalAdServiceTest : public ::testing::Test {
protected:
    void Start(LocalAdSettings settings = {}) {
        // The service reads the time through this lambda, so changing now is all it takes for time
        // to pass: a load asked for at 0 with a latency of 1 is answered by the drain at 1.0.
        service = std::make_unique<LocalAdService>(std::move(settings), dispatcher, [this] { return now; });
        service->Attach([this](AdServiceReport r) {
            // The word "rewarded" is added only when the flag is set, so a plain "closed rv" also
            // asserts that nothing was paid.
            reports.push_back(std::string(ReportName(r.kind)) + " " + r.unit + (r.rewarded ? " rewarded" : ""));
        });
    }
    std::vector<std::string> At(double t) {
        now = t;
        dispatcher->Drain(now);
        // Taking the list and leaving an empty one means a line seen by one At is never seen again
        // by the next.
        return std::exchange(reports, {});
    }

    double now = 0.0;
    // Held by the fixture as well as by the service, so a test can still drain it after the
    // service is destroyed.
    std::shared_ptr<engine::MainThreadDispatcher> dispatcher = std::make_shared<engine::MainThreadDispatcher>();
    std::unique_ptr<LocalAdService> service;
    std::vector<std::string> reports;
};

using Lines = std::vector<std::string>;

TEST_F(LocalAdServiceTest, ByDefaultEveryUnitFillsAfterASecondAndAVideoPaysWhenLeftToTheEnd) {
    Start();
    service->InitNetwork(AD_CHANNEL::admob, "app-1");
    EXPECT_EQ(service->startedNetworks().at("admob"), "app-1");
    service->LoadUnit("rv", AD_CHANNEL::admob, "place/rv", AD_TYPE::reward_video);
    // Just short of the default latency of one second: neither a report nor readiness may come
    // early.
    EXPECT_EQ(At(0.99), Lines{});
    EXPECT_FALSE(service->IsReady("rv"));
    EXPECT_EQ(At(1.0), Lines{"loaded rv"});
    EXPECT_TRUE(service->IsReady("rv"));
    service->ShowUnit("rv");
    EXPECT_FALSE(service->IsReady("rv")) << "a shown ad is used up";
    EXPECT_EQ(service->onScreen(), "rv");
    // The clock has not moved since the load was answered; the show report still waits for a
    // drain.
    EXPECT_EQ(At(1.0), Lines{"shown rv"});
    // Shown at 1.0 and left alone, the video has closed by itself by 6.0, and only then is the
    // reward reported.
    EXPECT_EQ(At(6.0), Lines{"closed rv rewarded"});
    EXPECT_EQ(service->onScreen(), "");
}

TEST_F(LocalAdServiceTest, ThePlayerClosingEarlyPaysNothingAndTheSelfCloseIsDropped) {
    Start();
    service->LoadUnit("rv", AD_CHANNEL::unity, "p", AD_TYPE::reward_video);
    service->LoadUnit("ist", AD_CHANNEL::unity, "q", AD_TYPE::interstitial);
    // Answers both loads and throws the "loaded" lines away, so the loop below sees only what the
    // shows cause.
    At(1.0);
    struct Case {
        const char* unit;
        bool watched;
        const char* closed;
    };
    // The two rows cross the conditions for a reward: a reward video not watched to the end, and
    // an interstitial that was watched. Neither may pay.
    for (const Case& c : {Case{"rv", false, "closed rv"}, Case{"ist", true, "closed ist"}}) {
        SCOPED_TRACE(c.unit);
        service->ShowUnit(c.unit);
        service->Click();
        service->Close(c.watched);
        EXPECT_EQ(At(now + 0.1), (Lines{std::string("shown ") + c.unit, std::string("clicked ") + c.unit, c.closed}))
            << "an interstitial never pays";
        // Ten seconds on is past the time a show would have ended by itself, so an empty list
        // proves the player's close cancelled that one and no second "closed" arrives.
        EXPECT_EQ(At(now + 10), Lines{});
    }
    // The loop used up the only rv loaded, so no "shown" line comes before the close.
    service->ShowUnit("rv");
    EXPECT_EQ(At(now), Lines{"closed rv"}) << "nothing loaded: closed at once";
}

TEST_F(LocalAdServiceTest, FillRateLatencyAndRewardComeFromTheSettingsPerNetworkAndScriptsOverrideThem) {
    // unity has values of its own, while admob has no entry and takes the top-level latency of
    // 0.5.
    const LocalAdSettings settings = LocalAdSettings::Parse(
        R"({"latency": 0.5, "networks": {"unity": {"fillRate": 0.5, "latency": 2, "rewardEarned": false}}})", "ads.json");
    Start(settings);
    for (int i = 0; i < 4; ++i) service->LoadUnit("u" + std::to_string(i), AD_CHANNEL::unity, "p", AD_TYPE::reward_video);
    service->LoadUnit("g", AD_CHANNEL::admob, "p", AD_TYPE::reward_video);
    EXPECT_EQ(At(0.5), Lines{"loaded g"});
    // With a fill rate of 0.5 the four loads alternate, starting with a failure; the result is the
    // same on every run, so exact lines can be compared.
    EXPECT_EQ(At(2.0), (Lines{"failed u0", "loaded u1", "failed u2", "loaded u3"})) << "half, spread evenly";
    service->ShowUnit("u1");
    // Shown at 2.0 and closed by 7.0 without a reward, because rewardEarned is false for unity.
    EXPECT_EQ(At(7.0), (Lines{"shown u1", "closed u1"})) << "unity's videos are not watched to the end";

    // The forced answers are set before the loads they apply to: unity's goes to u4, the other one
    // to g on admob.
    service->ForceNextLoad("unity", true);
    service->ForceNextLoad("", false);
    service->LoadUnit("u4", AD_CHANNEL::unity, "p", AD_TYPE::reward_video);  // would fail by the spread
    service->LoadUnit("g", AD_CHANNEL::admob, "p", AD_TYPE::reward_video);
    // Asked for at 7.0, g is due at 7.5 and u4 only at 9.0, yet a single drain at 9.0 delivers
    // both in the order of the requests, not of their due times.
    EXPECT_EQ(At(9.0), (Lines{"loaded u4", "failed g"})) << "in the order they were asked for";
    // Beats unity's rewardEarned of false for the next show.
    service->ForceNextReward(true);
    service->ShowUnit("u4");
    EXPECT_EQ(At(20.0), (Lines{"shown u4", "closed u4 rewarded"}));
}

TEST_F(LocalAdServiceTest, ReportsStillQueuedWhenTheServiceGoesAwayReachNobody) {
    Start();
    service->LoadUnit("a", AD_CHANNEL::admob, "p", AD_TYPE::banner);
    // The load is still waiting in the dispatcher here. The drain at 5.0 is well past its due
    // time, so the queued answer must neither report nor touch the destroyed service.
    service.reset();
    EXPECT_EQ(At(5.0), Lines{});
}

TEST(LocalAdSettingsTest, ABadSettingsTextIsLoggedWithThePositionAndKeepsTheDefaults) {
    struct Case {
        const char* text;
        // Compared as the start of the message, because more detail may follow it.
        const char* problem;  // "" none
        double unityFill;
        double latency;
    };
    const Case cases[] = {
        {"", "ads.json: 1:1: not valid JSON", 1.0, 1.0},
        {"{\n \"latency\": 2,\n}", "ads.json: 3:1: not valid JSON", 1.0, 1.0},
        {"[]", "ads.json: 1:1: expects an object", 1.0, 1.0},
        {R"({"latency": -1})", "ads.json: (top).latency: expects a number from 0 to 600, got -1", 1.0, 1.0},
        {R"({"fillRate": 0.3, "networks": {"unity": {"fillRate": 2}}})",
         "ads.json: networks.unity.fillRate: expects a number from 0 to 1, got 2", 0.3, 1.0},
        {R"({"latency": 3, "networks": {"unity": {"fillrate": 0}}})", "ads.json: networks.unity.fillrate: unknown key", 1.0,
         3.0},
        {R"({"networks": []})", "ads.json: networks: expects an object of networks", 1.0, 1.0},
        {R"({"latency": 0.2, "networks": {"unity": {"fillRate": 0}}})", "", 0.0, 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        std::vector<std::string> problems;
        const LocalAdSettings settings = LocalAdSettings::Parse(c.text, "ads.json", &problems);
        if (*c.problem) {
            // One mistake gives one problem in the caller's list and one error in the log, so
            // nothing is reported twice.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_TRUE(problems[0].starts_with(c.problem)) << problems[0];
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        } else {
            EXPECT_TRUE(problems.empty());
        }
        EXPECT_EQ(settings.For("unity").fillRate, c.unityFill);
        EXPECT_EQ(settings.For("unity").latency, c.latency);
        // No row has an entry for admob, so it shows the top-level latency, which must equal what
        // unity ends up with.
        EXPECT_EQ(settings.For("admob").latency, c.latency);
    }
}

}  // namespace
}  // namespace game::test
