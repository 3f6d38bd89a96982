// The game's side of advertising on the local ad service, frame by frame: the start of the
// ad layer, the finish rule after a rewarded video, the video wrapper and its cooldown
// reset, the new-day rule, and scenes the configuration does not have.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "game/framework/TimeManager.h"
#include "game/framework/TimeTool.h"
#include "game/race/RacingWheelModel.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdAgent.h"
#include "game/services/ads/AdLabor.h"
#include "game/services/ads/LocalAdService.h"
#include "tests/game/services/SdkFixture.h"

namespace game::test {
namespace {

// Two interstitial placements on one group with a 60 s cooldown; two video placements on
// one group (only the second is preloaded at start).
constexpr const char* kCfg = R"({
  "admobApp": "app-g",
  "scenes": [{"code": "scn_insert_game_start", "groups": [{"group": "ist"}]},
             {"code": "scn_insert_awake", "groups": [{"group": "ist"}]},
             {"code": "scn_video_settle", "groups": [{"group": "rv"}]},
             {"code": "scn_video_common", "groups": [{"group": "rv"}]}],
  "groups": [{"code": "ist", "cooldown": 60, "units": [{"unit": "i1"}]},
             {"code": "rv", "units": [{"unit": "v1"}]}],
  "units": [{"code": "i1", "platform": "admob", "format": "interstitial"},
            {"code": "v1", "platform": "admob", "format": "reward.video"}]})";

// Runs the ad layer on the local ad service with kCfg as its remote configuration. What happens is
// collected as text in lines_, and a test compares what Take() hands out with the exact lines it
// expects, so both content and order count.
class AdLaborTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        UseLocalSdk();
        InitOnHost();
        // The base fixture's listener is replaced, not joined by a second one, so an event is not
        // recorded twice and only the filtered form below reaches lines_.
        engine::Trace::RemoveListener(listener_);
        listener_ = engine::Trace::AddListener(
            [this](std::string_view kind, const engine::TraceFields& fields) {
                // Other ad events, such as init and video_result, are left out here; the audit
                // test listens for those itself.
                if (kind == "ad" && (fields["op"] == "show" || fields["op"] == "none" || fields["op"] == "closed")) {
                    lines_.push_back(fields.dump());
                } else if (kind == "msg" && fields["type"] != "THIRD_DEPENDENCES_OVER") {
                    // A message becomes its type and payload as JSON, for example
                    // "AD_VIDEO_STATE_CHANGE true", or "THIRD_INITILIZED null" when it carries
                    // none.
                    lines_.push_back(std::string(fields["type"]) + " " + fields["payload"].dump());
                }
            },
            "ad,msg");
        // Must be set before OnAppStartCheck, which is when the configuration is read.
        AdAgent::inst().seams.remoteAdCfg = [] { return std::string(kCfg); };
        // Throws away what the set-up itself recorded, so each test begins with an empty list.
        Take();
    }
    // Advances the engine and TimeManager together, one frame at a time, so that loads, closes and
    // cooldowns fall due as in a running game. Adding 0.5 rounds to the nearest frame count; plain
    // truncation could lose a frame when the quotient comes out just under a whole number.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) {
            engine_->Frame(kFrame);
            TimeManager::Update(static_cast<float>(kFrame));
        }
    }
    // The cast is unchecked and holds only because UseLocalSdk has put the local service in place.
    LocalAdService& service() { return static_cast<LocalAdService&>(ADTrader::inst().service()); }
};

using Lines = std::vector<std::string>;

TEST_F(AdLaborTest, StartingTheAdLayerPreloadsAndTellsWhenAVideoIsReady) {
    AdLabor::OnAppStartCheck();
    AdLabor::OnAppStartCheck();  // once per run
    // A single line for two calls: the second OnAppStartCheck does nothing.
    EXPECT_EQ(Take(), Lines{"THIRD_INITILIZED null"});
    EXPECT_EQ(service().startedNetworks().at("admob"), "app-g");
    Seconds(1.1);
    EXPECT_EQ(Take(), Lines{"AD_VIDEO_STATE_CHANGE true"});
    EXPECT_TRUE(ADTrader::inst().IsAvaiable("scn_video_settle"));
    // By now the interstitial has loaded as well (the analytics test counts two ad_loaded after
    // the same 1.1 s), so it is the cooldown and not a missing ad that says no.
    EXPECT_FALSE(ADTrader::inst().IsAvaiable("scn_insert_game_start")) << "the 60 s cooldown holds for 120 s";
}

// The reward callback sets onVideoNextLevel; the next PlayAd uses that flag up instead of showing
// an interstitial, and the PlayAd after it shows one as usual.
TEST_F(AdLaborTest, AFinishRightAfterARewardedVideoShowsNoInterstitialAndTheNextDoes) {
    AdLabor::OnAppStartCheck();
    // Just past the 120 s for which a 60 s cooldown holds after the start; otherwise the missing
    // interstitial below could be the cooldown's doing.
    Seconds(121);
    Take();
    std::vector<bool> rewards;
    AdLabor::ShowVideoAd("scn_video_settle", [&](bool r) {
        rewards.push_back(r);
        if (r) RacingWheelModel::inst().onVideoNextLevel = true;  // what the finish window does
    });
    // Long enough for the local service to play the video to its end and close it with a reward.
    Seconds(5.1);
    EXPECT_EQ(rewards, std::vector<bool>{true});
    AdTool::PlayAd();
    EXPECT_FALSE(RacingWheelModel::inst().onVideoNextLevel);
    // The state turns false with the show, not with the close, because v1 is the only video unit
    // and showing it uses it up.
    EXPECT_EQ(Take(), (Lines{
                          R"({"op":"show","scene":"scn_video_settle","group":"rv","unit":"v1"})",
                          "AD_VIDEO_STATE_CHANGE false",
                          R"({"op":"closed","scene":"scn_video_settle","unit":"v1","video":true,"rewarded":true})",
                      }))
        << "no interstitial at this finish";
    AdTool::PlayAd();
    Seconds(1.1);
    const Lines next = Take();
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.front(), R"({"op":"show","scene":"scn_insert_game_start","group":"ist","unit":"i1"})");
    // Counted, not compared by position, since only the first line's place matters here.
    EXPECT_EQ(std::count(next.begin(), next.end(), "AD_VIDEO_STATE_CHANGE true"), 1) << "the video was loaded again when it closed";
}

TEST_F(AdLaborTest, AWatchedVideoRestartsTheInterstitialCooldownWhereTheCountryHasTheFlag) {
    for (const bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        // Each round starts a fresh run: the steps of SetUp are repeated and the seams set again
        // before OnAppStartCheck, which works only once per run.
        ResetGameState();
        UseLocalSdk();
        InitOnHost();
        AdAgent::inst().seams.remoteAdCfg = [] { return std::string(kCfg); };
        AdAgent::inst().seams.needResetInsertCdAfterWatchFinishVideo = [flag] { return flag; };
        AdLabor::OnAppStartCheck();
        // Past the 120 s start hold, so a refusal after the video can only come from a restarted
        // cooldown.
        Seconds(130);
        ASSERT_TRUE(ADTrader::inst().IsAvaiable("scn_insert_game_start"));
        AdLabor::ShowVideoAd("scn_video_settle", [](bool) {});
        // Closes the video without a reward; with the flag on, the cooldown restarts all the same.
        service().Close(false);
        // A few frames, so that the close reaches the ad layer before the check.
        Seconds(0.1);
        EXPECT_EQ(ADTrader::inst().IsAvaiable("scn_insert_game_start"), !flag);
    }
}

TEST_F(AdLaborTest, ANewDayClearsTheCooldownsAtStartWhereTheCountryHasTheFlag) {
    struct Case {
        const char* name;
        bool flag;
        // Two days (172800 s) are used for the new day so that the calendar day differs whatever
        // the time of day the test runs at.
        std::int64_t firstAwakeAgo;  // seconds before now
        bool availableAtOnce;
    };
    const Case cases[] = {
        {"new day", true, 2 * 86400, true},
        {"same day", true, 0, false},
        {"flag off", false, 2 * 86400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameState();
        UseLocalSdk();
        InitOnHost();
        // Written before the start, because the new-day rule is applied in OnAppStartCheck. The
        // value is a whole number of UTC seconds stored as text.
        engine::Prefs::SetString(CharModel::kFirstAwakeKey,
                                 std::to_string(static_cast<std::int64_t>(TimeTool::GetUtcSecond()) - c.firstAwakeAgo));
        AdAgent::inst().seams.remoteAdCfg = [] { return std::string(kCfg); };
        AdAgent::inst().seams.loginClearAdCd = [&c] { return c.flag; };
        AdLabor::OnAppStartCheck();
        Seconds(1.1);
        // Only 1.1 s have passed, far less than the 120 s hold, so the placement can be available
        // only if the start cleared the cooldowns. That takes both the flag and an older first
        // awake.
        EXPECT_EQ(ADTrader::inst().IsAvaiable("scn_insert_game_start"), c.availableAtOnce);
    }
}

TEST_F(AdLaborTest, EveryReportOfTheAdServiceReachesAnalyticsWithItsSceneAndAWatchedVideoAReward) {
    std::vector<std::string> events;
    const int id = engine::Trace::AddListener(
        [&](std::string_view, const engine::TraceFields& f) {
            const std::string name = f["name"];
            if (!name.starts_with("ad_")) return;
            // The scene is optional: ad_loaded comes without one, so the bare name is recorded.
            const auto scene = f["params"].find("scene");
            events.push_back(name + (scene != f["params"].end() ? " " + scene->get<std::string>() : std::string()));
        },
        "analytics");
    AdLabor::OnAppStartCheck();
    Seconds(1.1);
    AdLabor::ShowVideoAd("scn_video_common", [](bool) {});
    Seconds(5.1);
    // Removed before events goes out of scope, as the listener holds a reference to it.
    engine::Trace::RemoveListener(id);
    // The two loads are i1 and v1. The close is reported before the reward, and the reload after
    // the close is not finished within the 5.1 s.
    EXPECT_EQ(events, (Lines{"ad_loaded", "ad_loaded", "ad_show scn_video_common", "ad_close scn_video_common",
                             "ad_reward scn_video_common"}));
}

TEST_F(AdLaborTest, TheTraceCarriesWhatAnAuditOfItsRulesNeeds) {
    // The start names each group's cooldown, each unit's kind and the country's flags; each
    // video's end says what its caller was told.
    Lines ad;
    // A listener of its own, because the fixture's filter drops init and video_result.
    const int id = engine::Trace::AddListener(
        [&](std::string_view, const engine::TraceFields& f) {
            if (f["op"] == "init" || f["op"] == "video_result") ad.push_back(f.dump());
        },
        "ad");
    // Set to true so the flags in the init line show a value that differs from the other two.
    AdAgent::inst().seams.needResetInsertCdAfterWatchFinishVideo = [] { return true; };
    AdLabor::OnAppStartCheck();
    Seconds(1.1);
    AdLabor::ShowVideoAd("scn_video_settle", [](bool) {});
    service().Close(false);
    Seconds(0.1);
    AdLabor::ShowVideoAd("scn_video_nowhere", [](bool) {});  // not configured: no callback, nothing traced
    engine::Trace::RemoveListener(id);
    // The rv group gives no cooldown in kCfg and is traced with 0. The video closed early yields
    // rewarded false, and the unconfigured scene adds no line.
    EXPECT_EQ(ad, (Lines{R"({"op":"init","source":"Ad_Cfg_V6","country":"US","scenes":4,"problems":0,)"
                         R"("cooldowns":{"ist":60,"rv":0},"formats":{"i1":"interstitial","v1":"reward.video"},)"
                         R"("flags":{"loginClearAdCd":false,"needResetInsertCdAfterWatchFinishVideo":true,"showAwakeInsert":false}})",
                         R"({"op":"video_result","scene":"scn_video_settle","rewarded":false})"}));
}

TEST_F(AdLaborTest, AScenesNotConfiguredShowNothingAndCallNothing) {
    AdLabor::OnAppStartCheck();
    Seconds(1.1);
    Take();
    bool called = false;
    AdLabor::ShowVideoAd("scn_video_nowhere", [&](bool) { called = true; });
    AdLabor::ShowInterAd("scn_insert_nowhere", true);
    // Ten seconds of frames, so a late callback or show would be caught too.
    Seconds(10);
    EXPECT_FALSE(called);
    EXPECT_EQ(Take(), Lines{});
    // A configured scene with nothing ready answers at once, without a reward.
    std::vector<bool> rewards;
    AdLabor::ShowVideoAd("scn_video_settle", [&](bool r) { rewards.push_back(r); });
    AdLabor::ShowVideoAd("scn_video_settle", [&](bool r) { rewards.push_back(r); });
    // No frame runs between the two calls, so the first video is still open and has not answered;
    // the single false belongs to the second call.
    EXPECT_EQ(rewards, std::vector<bool>{false}) << "the first shows the video, the second finds none ready";
}

}  // namespace
}  // namespace game::test
