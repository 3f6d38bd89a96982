// The analytics senders: every event's name and parameters in their order, the ad reports'
// optional parameters, the race figures GamePlayMonitor carries from start to end, the
// ignore list from the remote values and the start-up's attribution and deep-link events.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/MainThreadDispatcher.h"
#include "game/services/AnalyticsStartup.h"
#include "game/services/GameAnalytics.h"
#include "game/services/GamePlayMonitor.h"
#include "game/services/RemoteConfigSetup.h"
#include "tests/game/services/SdkFixture.h"
#include "tests/support/ScratchDir.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The events that reached the analytics service, as "name params".
class AnalyticsTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // Each event is kept as text, its name followed by its dumped parameters. Comparing text
        // and not JSON objects makes the order of the parameters part of every check.
        analyticsListener_ = engine::Trace::AddListener(
            [this](std::string_view, const engine::TraceFields& fields) {
                received_.push_back(fields.at("name").get<std::string>() + " " + fields.at("params").dump());
            },
            "analytics");
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to go before the fixture does; an event
        // sent later would write into a destroyed received_.
        engine::Trace::RemoveListener(analyticsListener_);
        SdkTest::TearDown();
    }
    // Hands over the events and leaves the list empty, so each check sees only what was sent since
    // the previous one.
    Lines Received() { return std::exchange(received_, {}); }

    Lines received_;
    int analyticsListener_ = 0;
};

struct EventCase {
    const char* what;
    std::function<void(GameAnalytics&)> send;
    const char* expected;  // "name params" with the parameters in their order; "" for nothing
};

// The numbers in a row mostly differ so that swapped arguments show up. In the race end, 19 is the
// time, 2 the rank, 125 the coins, the next 2 the multiple and 1 the video mark. game_level is 1
// in both race events although no argument supplies it; the first argument becomes game_stage.
TEST_F(AnalyticsTest, EveryEventHasItsNameAndItsParametersInOrder) {
    UseLocalSdk();
    const EventCase cases[] = {
        {"race start", [](GameAnalytics& a) { a.SendGameStartEvent(7, 3, 4, 2); },
         R"(game_start {"game_level":1,"game_stage":7,"Highspeed":3,"Acceleration":4,"start_power":2})"},
        {"race end", [](GameAnalytics& a) { a.SendGameEndEvent(7, 3, 4, 19, 2, 125, 2, 1); },
         R"(game_end {"game_level":1,"game_stage":7,"Highspeed":3,"Acceleration":4,"game_time":19,"Rank":2,"coin":125,"Multiple":2,"IsVideo":1})"},
        {"coins gained", [](GameAnalytics& a) { a.SendObtainGoldEvent(ObtainType::OT_THIRD_LOGIN, 100, 1); },
         R"(obtain_gold {"obtain_type":7,"gold_num":100,"reward_scale":1})"},
        {"coins gained, no reason", [](GameAnalytics& a) { a.SendObtainGoldEvent(ObtainType::NONE, 5, 2); },
         R"(obtain_gold {"obtain_type":12,"gold_num":5,"reward_scale":2})"},
        {"coins spent", [](GameAnalytics& a) { a.SendUseGoldEvent(UseGoldType::UGT_GOLD_TIP, 30); },
         R"(use_gold {"use_type":2,"gold_num":30})"},
        {"login", [](GameAnalytics& a) { a.SendLoginEvent(); }, R"(login {})"},
        {"interface", [](GameAnalytics& a) { a.CollectUIEvent("invite"); }, R"(UI_SHOW {"type":"invite"})"},
        {"rating", [](GameAnalytics& a) { a.CollectRateEvent("setting", 5, -1); },
         R"(RATE {"open":"setting","star":5,"game_name":-1})"},
        {"top speed bought", [](GameAnalytics& a) { a.SendHighspeedUp(9); }, R"(Highspeed {"level_up":9})"},
        {"acceleration bought", [](GameAnalytics& a) { a.SendAcceleration(4); }, R"(Acceleration {"level_up":4})"},
        {"skin", [](GameAnalytics& a) { a.SendSkinGet(); }, R"(GetSkin {})"},
        {"key video", [](GameAnalytics& a) { a.WatchVideoGetKey(); }, R"(Lotto {})"},
        {"level skipped", [](GameAnalytics& a) { a.WatchVideoLevelNext(12); }, R"(Skip_level {"level":12})"},
        {"social deep link", [](GameAnalytics& a) { a.SendFacebookDeepLinkUrl("roll://from/fb"); },
         R"(from_ad {"source":"roll://from/fb"})"},
        {"attribution", [](GameAnalytics& a) { a.SendTenjinDeepLinkUrl("net", "spring", "organic"); },
         R"(from_tenjin {"ad_network":"net","campaign_name":"spring","utm_src":"organic"})"},
        {"attribution start", [](GameAnalytics& a) { a.SendTenjinInitEvent("organic"); },
         R"(from_tenjin_init {"utm_src":"organic"})"},
        {"store page", [](GameAnalytics& a) { a.SendScorePageEvent(); }, ""},
    };
    for (const EventCase& c : cases) {
        c.send(GameAnalytics::inst());
        const Lines got = Received();
        // An empty expected text stands for no event at all, so it becomes an empty list and not a
        // list holding one empty line. SendScorePageEvent is the row that needs this.
        EXPECT_EQ(got, c.expected[0] ? Lines{c.expected} : Lines{}) << c.what;
    }
}

TEST_F(AnalyticsTest, InterfaceRateAndAdEventsWriteTheirLogLines) {
    UseLocalSdk();
    engine::LogCapture log;
    GameAnalytics::inst().CollectUIEvent("open_roulette2");
    GameAnalytics::inst().CollectRateEvent("auto", 0, -1);
    // This overload takes the fields of AdReport one by one, in the same order. The log line
    // prints the empty reason, the game of -1 and the zero failure counts as they are, whereas the
    // event built from a report leaves absent parameters out.
    GameAnalytics::inst().CollectAdData("ad_show", "local", "u1", "", 1.5, -1, 0, 0, "scn_video_settle", "g1", 2, 0, 0.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CollectUIEvent with type: [open_roulette2]"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CollectRateEvent with type:auto, star:0, game:-1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "CollectAdInfo e : [ad_show] source : [local] unit : [u1] r : [] loadSec : [1.5] game : "
                             "[-1] fcnt : [0] ftotal : [0] scene : [scn_video_settle] group : [g1]"));
}

// The rows name only the fields they set; the rest of the AdReport keeps its defaults, which is
// how a parameter is marked as absent.
struct AdCase {
    const char* what;
    AdReport report;
    const char* params;
};

// Zero does not mean absent for every field. A load time of 0.0 and a game of 0 are written, but a
// paid type of 0 drops both paidType and paidValue, even with a value of 9.0. The two failure
// counts are independent: ftotal 4 is sent without fcnt.
TEST_F(AnalyticsTest, AdReportsCarryOnlyTheParametersTheyHaveInOrder) {
    UseLocalSdk();
    const AdCase cases[] = {
        {"nothing optional", {.strEvent = "ad_load", .source = "local", .unit = "u1"},
         R"({"source":"local","unit":"u1"})"},
        {"everything",
         {.strEvent = "ad_load",
          .source = "local",
          .unit = "u1",
          .reason = "no fill",
          .loadSec = 1.25,
          .game = 3,
          .fcnt = 2,
          .ftotal = 5,
          .scene = "scn_insert_game_start",
          .group = "ist",
          .adType = 1,
          .paidType = 2,
          .paidValue = 0.5},
         R"({"source":"local","unit":"u1","reason":"no fill","load_sec":1.25,"game_name":3,"fcnt":2,"ftotal":5,"scene":"scn_insert_game_start","group":"ist","adType":1,"paidType":2,"paidValue":0.5})"},
        {"a load of no time is still reported, a paid type of 0 never",
         {.strEvent = "ad_load", .source = "s", .unit = "u", .loadSec = 0.0, .game = 0, .paidType = 0, .paidValue = 9.0},
         R"({"source":"s","unit":"u","load_sec":0.0,"game_name":0})"},
        {"only the total of failures", {.strEvent = "ad_load", .source = "s", .unit = "u", .ftotal = 4, .group = "g"},
         R"({"source":"s","unit":"u","ftotal":4,"group":"g"})"},
    };
    for (const AdCase& c : cases) {
        GameAnalytics::inst().CollectAdData(c.report);
        EXPECT_EQ(Received(), (Lines{std::string("ad_load ") + c.params})) << c.what;
    }
}

// The race passes through GamePlayMonitor in three calls. GameStart sends game_start and keeps the
// stage and the two levels, EndPos fixes the race time, and CompleteGame adds rank, coins,
// multiple and video mark and sends game_end.
TEST_F(AnalyticsTest, TheRaceEndCarriesTheStartFiguresAndTheTimeToThePlayersStop) {
    UseLocalSdk();
    // This second before the start separates race time from running time. Measured from the first
    // frame, the race below would last 13 whole seconds instead of 12.
    Frames(45);  // the app has run a while before the race
    // A tip used before the race must not count towards it; GameStart has to bring _tipCnt back to
    // 0.
    GamePlayMonitor::UseTipOnce();
    GamePlayMonitor::GameStart(7, 3, 4, 1);
    EXPECT_EQ(GamePlayMonitor::_tipCnt, 0);
    // At 45 frames a second, 580 frames are 12.89 s. The event carries whole seconds cut down, not
    // rounded, hence 12.
    Frames(45 * 12 + 40);  // 12.9 s of racing
    GamePlayMonitor::EndPos();
    // The arguments are rank, coins, multiple and video mark; the final 1.25 appears in neither
    // event. Stage and levels are not passed again, so those in game_end can only come from
    // GameStart.
    GamePlayMonitor::CompleteGame(2, 125, 0, 0, 1.25f);
    EXPECT_EQ(Received(), (Lines{
                              R"(game_start {"game_level":1,"game_stage":7,"Highspeed":3,"Acceleration":4,"start_power":1})",
                              R"(game_end {"game_level":1,"game_stage":7,"Highspeed":3,"Acceleration":4,"game_time":12,"Rank":2,"coin":125,"Multiple":0,"IsVideo":0})",
                          }));

    // An end reported before the player's wheel stopped keeps the previous race's time.
    GamePlayMonitor::GameStart(8, 3, 5, 3);
    // Thirty seconds pass without EndPos, so a time taken in CompleteGame would be 30. The
    // expected 12 shows that CompleteGame reads the stored time and that GameStart does not clear
    // it, while stage 8 and acceleration 5 are those of the new race.
    Frames(45 * 30);
    GamePlayMonitor::CompleteGame(1, 80, 0, 1, 1.25f);
    EXPECT_EQ(Received(), (Lines{
                              R"(game_start {"game_level":1,"game_stage":8,"Highspeed":3,"Acceleration":5,"start_power":3})",
                              R"(game_end {"game_level":1,"game_stage":8,"Highspeed":3,"Acceleration":5,"game_time":12,"Rank":1,"coin":80,"Multiple":0,"IsVideo":1})",
                          }));
}

// The start-up as the game runs it: the remote values and the analytics steps, with the
// published values in a file of the test's.
class StartupAnalyticsTest : public AnalyticsTest {
protected:
    // The base teardown comes first because the local SDK was given a file inside this directory;
    // the directory is removed only afterwards.
    void TearDown() override {
        AnalyticsTest::TearDown();
        fs::remove_all(dir_);
    }
    // The order matters: the file is written, the local SDK is set up with its path, the two sets
    // of seams are installed, and only then does InitOnHost run the start-up that uses them. The
    // SDK is returned so that a test can raise its events. Besides "values", the published text
    // may hold "latency" and "answer", which shape how the fetch ends.
    LocalSdk& Start(const std::string& published = R"({"values": {}})") {
        const fs::path file = dir_ / "remote_config.json";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the SDK is given its path.
        std::ofstream(file) << published;
        LocalSdkSettings settings = Settings(0.25, false);
        settings.remoteConfigFile = file;
        LocalSdk& sdk = UseLocalSdk(settings);
        InstallRemoteConfig(ThirdInit::inst().seams);
        InstallAnalyticsSeams(ThirdInit::inst().seams);
        InitOnHost();
        return sdk;
    }
    // The remote-configuration framework is ready; the fetch it starts has ended.
    void Ready(LocalSdk& sdk) {
        SdkEvent ready;
        ready.kind = SdkEventKind::RemoteConfigReady;
        sdk.Raise(ready);
        // At 45 frames a second this is one second, enough for a fetch with the 0.5 latency used
        // below to finish.
        Frames(45);
    }
    // The two events named on the ignore list alternate with two that are not, so a filter that
    // stopped everything after its first match would be noticed.
    void SendSome() {
        GameAnalytics& a = GameAnalytics::inst();
        a.SendGameEndEvent(1, 0, 0, 10, 1, 80, 0, 0);
        a.WatchVideoGetKey();
        a.SendGameStartEvent(2, 0, 0, 1);
        a.SendSkinGet();
    }
    // Keeps the part before the first space, which ends the event's name: "game_end {...}" becomes
    // "game_end". The parameters do not matter to the ignore list.
    static std::vector<std::string> Names(const Lines& lines) {
        std::vector<std::string> names;
        for (const std::string& line : lines) names.push_back(line.substr(0, line.find(' ')));
        return names;
    }

    fs::path dir_ = rolltest::MakeScratchDir("roll-analytics-remote");
};

// The same four events are sent before and after the fetch. The list in the file has no effect
// until the fetch has ended, so all four get through at first and only the two unlisted ones
// later.
TEST_F(StartupAnalyticsTest, EventsOnTheRemoteIgnoreListReachNoServiceOnceTheFetchedValuesAreInForce) {
    LocalSdk& sdk = Start(R"({"latency": 0.5, "values": {"Ignore_Event": "game_end,Lotto"}})");
    SendSome();
    EXPECT_EQ(Names(Received()), (Lines{"game_end", "Lotto", "game_start", "GetSkin"})) << "before the fetch";
    Ready(sdk);
    SendSome();
    EXPECT_EQ(Names(Received()), (Lines{"game_start", "GetSkin"}));
}

// The file holds the same ignore list as in the test above, but the answer is "failed", so values
// that came with a failed fetch must not be put in force.
TEST_F(StartupAnalyticsTest, AFetchThatFailsKeepsEveryEvent) {
    LocalSdk& sdk = Start(R"({"answer": "failed", "values": {"Ignore_Event": "game_end,Lotto"}})");
    Ready(sdk);
    SendSome();
    EXPECT_EQ(Names(Received()), (Lines{"game_end", "Lotto", "game_start", "GetSkin"}));
}

struct AttributionCase {
    const char* what;
    std::map<std::string, std::string> data;
    Lines expected;
};

// The referrer text arrives as an event of its own and has to be remembered, since it reappears as
// utm_src in every attribution event that follows.
TEST_F(StartupAnalyticsTest, AttributionIsReportedWhenItNamesANetworkOrCampaignAndItsStartAlways) {
    LocalSdk& sdk = Start();
    SdkEvent referrer;
    referrer.kind = SdkEventKind::Referrer;
    referrer.text = "utm_source=spring";
    sdk.Raise(referrer);
    // Received() is not emptied after this frame, so an event sent for the referrer alone would
    // turn up in the first case and fail it.
    Frames(1);
    // When both events are sent, from_tenjin comes before from_tenjin_init. A missing network is
    // written as an empty text if there is a campaign, an empty network alone counts as no
    // network, and the key "other" is never passed on.
    const AttributionCase cases[] = {
        {"network and campaign",
         {{"ad_network", "net"}, {"campaign_name", "c1"}, {"other", "x"}},
         {R"(from_tenjin {"ad_network":"net","campaign_name":"c1","utm_src":"utm_source=spring"})",
          R"(from_tenjin_init {"utm_src":"utm_source=spring"})"}},
        {"campaign only",
         {{"campaign_name", "c1"}},
         {R"(from_tenjin {"ad_network":"","campaign_name":"c1","utm_src":"utm_source=spring"})",
          R"(from_tenjin_init {"utm_src":"utm_source=spring"})"}},
        {"neither", {{"ad_network", ""}, {"other", "x"}}, {R"(from_tenjin_init {"utm_src":"utm_source=spring"})"}},
    };
    for (const AttributionCase& c : cases) {
        SdkEvent attribution;
        attribution.kind = SdkEventKind::Attribution;
        attribution.data = c.data;
        sdk.Raise(attribution);
        Frames(1);
        EXPECT_EQ(Received(), c.expected) << c.what;
    }
}

// The link arrives before the remote configuration is ready, so it must be kept, not sent and not
// lost, and then forgotten once it has been reported.
TEST_F(StartupAnalyticsTest, ADeepLinkHeldUntilRemoteConfigurationIsReadyIsReportedOnce) {
    LocalSdk& sdk = Start();
    SdkEvent link;
    link.kind = SdkEventKind::DeepLink;
    link.text = "roll://from/fb";
    sdk.Raise(link);
    Frames(1);
    // The frame above has handled the link, so an empty list means that it is being held.
    EXPECT_EQ(Received(), Lines{});
    SdkEvent ready;
    ready.kind = SdkEventKind::RemoteConfigReady;
    sdk.Raise(ready);
    // The second ready event is deliberate: if the held link were not dropped after the first,
    // from_ad would be sent twice.
    sdk.Raise(ready);
    Frames(1);
    EXPECT_EQ(Received(), (Lines{R"(from_ad {"source":"roll://from/fb"})"}));
}

}  // namespace
}  // namespace game::test
