// The ad scheduler against a scripted ad service: the waterfall with reqcd and overtime,
// the load queue, shared group cooldowns, the stored show counts, and how Show answers.
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/services/ads/AdCfg.h"
#include "game/services/ads/AdScheduler.h"

namespace game::test {
namespace {

// An ad service that only records what it is asked; the test gives the answers.
class FakeAdService : public AdService {
public:
    // The sink is ignored: tests pass reports straight to AdScheduler::Handle, which lets them
    // choose when and in what order answers come.
    void Attach(ReportSink) override {}
    void InitNetwork(AD_CHANNEL channel, std::string_view appId) override {
        networks[std::string(ChannelName(channel))] = std::string(appId);
    }
    // Records the request and leaves it unanswered, so a unit stays loading until the test reports
    // Loaded or Failed.
    void LoadUnit(std::string_view unit, AD_CHANNEL, std::string_view, AD_TYPE) override { loads.emplace_back(unit); }
    bool IsReady(std::string_view unit) const override { return ready.contains(std::string(unit)); }
    void ShowUnit(std::string_view unit) override {
        shows.emplace_back(unit);
        // A shown ad is used up; the unit is ready again only after another Loaded.
        ready.erase(std::string(unit));
    }

    // Hands out the requests and empties the list, so each check sees only what was asked for
    // since the last one.
    std::vector<std::string> TakeLoads() { return std::exchange(loads, {}); }

    std::map<std::string, std::string> networks;
    std::vector<std::string> loads;
    std::vector<std::string> shows;
    std::set<std::string> ready;
};

using Names = std::vector<std::string>;

class AdSchedulerTest : public ::testing::Test {
protected:
    // Show counts live in Prefs and outlast a scheduler, so leftovers from another test would
    // change which groups are loaded.
    void SetUp() override { engine::Prefs::DeleteAll(); }
    void TearDown() override { engine::Prefs::DeleteAll(); }

    void Build(const char* text) {
        AdCfgRead read = ReadAdCfg(text, "test");
        ASSERT_EQ(read.problems, Names{});
        ads.Build(std::move(read.cfg));
    }
    void Loaded(const std::string& unit) {
        // Marked ready before the report goes out, so that the scheduler finds IsReady true if it
        // asks while handling it.
        service.ready.insert(unit);
        ads.Handle({AdServiceReport::Kind::Loaded, unit});
    }
    void Failed(const std::string& unit) { ads.Handle({AdServiceReport::Kind::Failed, unit}); }
    void Closed(const std::string& unit, bool rewarded = false) {
        ads.Handle({AdServiceReport::Kind::Closed, unit, rewarded});
    }
    // Loads the scene and answers its first request as filled.
    void Fill(const char* scene) {
        ads.Load(scene);
        // The loop runs over the list taken at the start; a request caused by a Loaded inside it
        // goes into the emptied service list and is not answered here.
        for (const std::string& unit : service.TakeLoads()) Loaded(unit);
    }

    // The scheduler's clock. Tests move time by assigning to it, with no waiting.
    double now = 0.0;
    FakeAdService service;
    // Declared last because it is built from service and reads now; members are initialised in
    // order of declaration.
    AdScheduler ads{service, [this] { return now; }};
};

constexpr const char* kWaterfall = R"({
  "admobApp": "app-g", "unityApp": "app-u", "unitStandLoadSec": 20,
  "scenes": [{"code": "s", "groups": [{"group": "g"}]}],
  "groups": [{"code": "g", "units": [{"unit": "a"}, {"unit": "b"}, {"unit": "c"}]}],
  "units": [
    {"code": "a", "platform": "admob", "format": "interstitial", "reqcd": 10},
    {"code": "b", "platform": "unity", "format": "interstitial", "reqcd": 10},
    {"code": "c", "platform": "facebook", "format": "interstitial"}]})";

// One Load starts the waterfall at the first unit that may be asked for, and each failure moves on
// to the next such unit. A unit's reqcd counts from its last request, not from its failure.
TEST_F(AdSchedulerTest, AFailedUnitHandsOnToTheNextUntilAllFailedAndReqcdHoldsTheNextWaterfallBack) {
    Build(kWaterfall);
    // The configuration names applications for admob and unity only, yet facebook is started as
    // well because unit c uses it.
    EXPECT_EQ(service.networks, (std::map<std::string, std::string>{{"admob", "app-g"}, {"unity", "app-u"}, {"facebook", ""}}));
    ads.Load("s");
    EXPECT_EQ(service.TakeLoads(), Names{"a"});
    ads.Load("s");
    EXPECT_EQ(service.TakeLoads(), Names{}) << "a unit already loading holds the group back";
    now = 1;
    Failed("a");
    EXPECT_EQ(service.TakeLoads(), Names{"b"});
    Failed("b");
    EXPECT_EQ(service.TakeLoads(), Names{"c"});
    engine::LogCapture log;
    // The last unit has failed, so the waterfall ends with a warning and does not begin again by
    // itself.
    Failed("c");
    EXPECT_EQ(service.TakeLoads(), Names{});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warn, "@AdScheduler group g: All unit Failed"));

    // a and b were asked for at 0 and 1 with reqcd 10; c is a facebook unit given 35.
    struct Step {
        double at;
        Names loads;
    };
    // At 9.5 all are held: a until 0 + 10 = 10, b until 1 + 10 = 11, c until 1 + 35 = 36. At 10 a
    // is free, so the limit itself already counts as passed.
    for (const Step& step : {Step{9.5, {}}, Step{10.0, {"a"}}}) {
        now = step.at;
        ads.Load("s");
        EXPECT_EQ(service.TakeLoads(), step.loads) << "at " << step.at;
    }
    Failed("a");
    EXPECT_EQ(service.TakeLoads(), Names{}) << "b (asked at 1) and c are within their reqcd";
    // a was asked again at 10 and is held until 20, while b comes free exactly now.
    now = 11;
    ads.Load("s");
    EXPECT_EQ(service.TakeLoads(), Names{"b"}) << "a, asked at 10, is skipped";
    Failed("b");
    EXPECT_EQ(service.TakeLoads(), Names{}) << "c is a facebook unit within its 35 s";
    // Every hold is over (a at 20, b at 21, c at 36), so the order in the group decides again and
    // a comes first.
    now = 40;
    ads.Load("s");
    EXPECT_EQ(service.TakeLoads(), Names{"a"});
    Loaded("a");
    EXPECT_TRUE(ads.IsAvaiable("s"));
    ads.Load("s");
    EXPECT_EQ(service.TakeLoads(), Names{}) << "a ready unit holds the group back";
}

TEST_F(AdSchedulerTest, AUnitLoadingPastTheOvertimeLimitIsAskedForAgainAndItsLateAnswerCounts) {
    Build(kWaterfall);
    ads.Load("s");
    EXPECT_EQ(service.TakeLoads(), Names{"a"});
    now = 19.9;
    ads.Load("s");
    EXPECT_EQ(service.TakeLoads(), Names{});
    // Asked at 0 with unitStandLoadSec 20, the request is overtime from 20 on. The unit asked for
    // is a again and not b, since its reqcd of 10 ran out long before.
    now = 20;
    ads.Load("s");
    EXPECT_EQ(service.TakeLoads(), Names{"a"}) << "overtime: loading no longer holds the group back";
    Loaded("a");
    EXPECT_TRUE(ads.IsAvaiable("s"));
    // Although a was asked for twice, its one answer leaves the limit at its base value.
    EXPECT_EQ(ads.loadLimit(), AdScheduler::kParallelLoads);
}

TEST_F(AdSchedulerTest, AtMostFiveLoadsRunUntilTheLatestHangsPastTheOvertimeLimit) {
    // Builds seven independent chains, scene si to group gi to unit ui, so no group holds another
    // back and only the load limit decides.
    std::string scenes, groups, units;
    for (int i = 0; i < 7; ++i) {
        const std::string n = std::to_string(i);
        const std::string comma = i ? "," : "";
        scenes += comma + R"({"code":"s)" + n + R"(","groups":[{"group":"g)" + n + R"("}]})";
        groups += comma + R"({"code":"g)" + n + R"(","units":[{"unit":"u)" + n + R"("}]})";
        units += comma + R"({"code":"u)" + n + R"(","format":"reward.video"})";
    }
    const std::string text = R"({"unitStandLoadSec":20,"scenes":[)" + scenes + R"(],"groups":[)" + groups +
                             R"(],"units":[)" + units + "]}";
    Build(text.c_str());
    // Seven requests against a limit of five: u0 to u4 go out, u5 and u6 wait in the queue.
    for (int i = 0; i < 7; ++i) ads.Load("s" + std::to_string(i));
    EXPECT_EQ(service.TakeLoads(), (Names{"u0", "u1", "u2", "u3", "u4"}));
    ads.Load("s5");
    ads.Update();
    EXPECT_EQ(service.TakeLoads(), Names{}) << "a unit already waiting is not queued twice";
    // The latest request, made at 0, has now hung for 20 s, so the limit grows by one to 6 and u5
    // goes out. u5 is then the latest and has only just been asked for, so u6 keeps waiting.
    now = 20;
    ads.Update();
    EXPECT_EQ(service.TakeLoads(), Names{"u5"});
    EXPECT_EQ(ads.loadLimit(), 6);
    // Six were running and five remain; the limit falls back to 5 at the same time, which leaves
    // no room for u6.
    Loaded("u0");
    EXPECT_EQ(ads.loadLimit(), 5) << "a finished load lowers the grown limit";
    EXPECT_EQ(service.TakeLoads(), Names{}) << "five are still running";
    // A failure frees a place as well: four are running under a limit of 5, so u6 goes out.
    Failed("u1");
    EXPECT_EQ(service.TakeLoads(), Names{"u6"});
}

constexpr const char* kCooldowns = R"({
  "scenes": [{"code": "a", "groups": [{"group": "ga"}]}, {"code": "b", "groups": [{"group": "gb"}]},
             {"code": "c", "groups": [{"group": "gc"}]}],
  "groups": [{"code": "ga", "cooldown": 60, "units": [{"unit": "ua"}]},
             {"code": "gb", "cooldown": 60, "units": [{"unit": "ub"}]},
             {"code": "gc", "cooldown": 45, "units": [{"unit": "uc"}]}],
  "units": [{"code": "ua", "format": "interstitial"}, {"code": "ub", "format": "interstitial"},
            {"code": "uc", "format": "interstitial"}]})";

// From the start a group is held for twice its cooldown, 2 x 60 = 120 s; after a show it is the
// plain 60 s, as the next test shows.
TEST_F(AdSchedulerTest, ACooldownOf60HoldsTheFirst120SecondsUnlessCleared) {
    struct Case {
        const char* name;
        bool clear;
        double at;
        bool available;
    };
    const Case cases[] = {
        {"start", false, 0, false},      {"just before", false, 119.9, false}, {"twice the cooldown", false, 120, true},
        {"cleared at start", true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scheduler for each case, so that no cooldown or load state carries over; the
        // service is shared.
        AdScheduler fresh(service, [&] { return now; });
        AdCfgRead read = ReadAdCfg(kCooldowns, "test");
        fresh.Build(std::move(read.cfg));
        // The previous round left the clock at its own time, so it is set back before the load.
        now = 0;
        fresh.Load("a");
        service.ready.insert("ua");
        fresh.Handle({AdServiceReport::Kind::Loaded, "ua"});
        // Called once the unit is ready, so the cooldown is all that stands between the scene and
        // being available at 0.
        if (c.clear) fresh.ClearGroupsCD();
        now = c.at;
        EXPECT_EQ(fresh.IsAvaiable("a"), c.available);
        // Empties the shared service's request list for the next round.
        service.TakeLoads();
    }
}

TEST_F(AdSchedulerTest, GroupsWithTheSameCooldownBlockEachOtherAndOthersDoNot) {
    Build(kCooldowns);
    for (const char* scene : {"a", "b", "c"}) Fill(scene);
    // Past both start holds: 120 s for the 60 s groups and 90 s for the 45 s one.
    now = 200;
    ASSERT_TRUE(ads.IsAvaiable("a") && ads.IsAvaiable("b") && ads.IsAvaiable("c"));
    int closes = 0;
    // The callback without a parameter reports only that the ad closed, with no reward.
    ads.Show("a", [&] { ++closes; });
    EXPECT_EQ(service.shows, Names{"ua"});
    EXPECT_FALSE(ads.IsAvaiable("b")) << "gb shares ga's 60 s timer";
    EXPECT_TRUE(ads.IsAvaiable("c")) << "gc has a timer of its own";
    now = 230;
    // The timer is stamped at the show and again at the close. From the show at 200 it would end
    // at 260; from the close at 230 it ends at 290, which is why 289 still says no.
    Closed("ua");
    EXPECT_EQ(closes, 1);
    now = 289;
    EXPECT_FALSE(ads.IsAvaiable("b")) << "closing stamps the timer again";
    now = 290;
    EXPECT_TRUE(ads.IsAvaiable("b"));
    // Stamps the timers of all groups without any show, so gc is held too.
    ads.MarkGroupsOnCD();
    EXPECT_FALSE(ads.IsAvaiable("b"));
    EXPECT_FALSE(ads.IsAvaiable("c"));
}

constexpr const char* kDaily = R"({
  "scenes": [{"code": "v", "groups": [{"group": "p", "policy": 2, "weight": 3}, {"group": "m"}]}],
  "groups": [{"code": "p", "units": [{"unit": "up"}]}, {"code": "m", "units": [{"unit": "um"}]}],
  "units": [{"code": "up", "format": "reward.video"}, {"code": "um", "format": "reward.video"}]})";

// While the stored count of group p is below its weight of 3, a load asks for p alone. From 3 on,
// p loses that place and both groups are asked for together.
TEST_F(AdSchedulerTest, ADailyLimitGroupOfWeightThreeStopsBeingLoadedFirstAfterItsThirdShowAcrossRestarts) {
    Build(kDaily);
    for (int show = 1; show <= 3; ++show) {
        ads.Load("v");
        EXPECT_EQ(service.TakeLoads(), Names{"up"}) << "show " << show << ": the limited group alone";
        Loaded("up");
        ads.Show("v", [](bool) {});
        Closed("up", true);
        // The key is put together from scene and group: v and p give AD_v_p_ONLY.
        EXPECT_EQ(engine::Prefs::GetInt("AD_v_p_ONLY"), show);
    }
    // A new run of the game: the count is stored.
    FakeAdService other;
    // A second scheduler on its own service shares nothing with the first but Prefs, so what it
    // knows of the three shows can come only from there.
    AdScheduler restarted(other, [this] { return now; });
    restarted.Build(ReadAdCfg(kDaily, "test").cfg);
    restarted.Load("v");
    EXPECT_EQ(other.TakeLoads(), (Names{"up", "um"}));
    // Only um is made ready, so the show has to fall to group m.
    other.ready.insert("um");
    restarted.Handle({AdServiceReport::Kind::Loaded, "um"});
    restarted.Show("v", [](bool) {});
    EXPECT_EQ(engine::Prefs::GetInt("AD_v_p_ONLY"), 3) << "a show of the other group is not counted";
    // Group m has no limiting policy, so its shows do not even create a key.
    EXPECT_FALSE(engine::Prefs::HasKey("AD_v_m_ONLY"));
}

// -5 and a text both count as 0: p is loaded alone and one show stores 1, so the text "7" is not
// read as 7. The largest int is above the weight of 3, so both groups load, and the show leaves it
// as it is, since adding one would overflow.
TEST_F(AdSchedulerTest, ADamagedStoredCountReadsAsACountFromZeroAndAShowNeverWrapsIt) {
    struct Case {
        const char* name;
        std::function<void()> store;
        Names loads;      // what a load of the placement asks for
        int afterShow;    // the stored count after one show of the limited group
    };
    const Case cases[] = {
        {"below zero", [] { engine::Prefs::SetInt("AD_v_p_ONLY", -5); }, {"up"}, 1},
        {"the largest int", [] { engine::Prefs::SetInt("AD_v_p_ONLY", std::numeric_limits<int>::max()); },
         {"up", "um"}, std::numeric_limits<int>::max()},
        {"a text", [] { engine::Prefs::SetString("AD_v_p_ONLY", "7"); }, {"up"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::DeleteAll();
        // Runs after DeleteAll and before the load, which looks at the count to choose the groups.
        c.store();
        Build(kDaily);
        ads.Load("v");
        EXPECT_EQ(service.TakeLoads(), c.loads);
        // Only up is reported ready, even where um was asked for too, so the show goes to the
        // limited group.
        Loaded("up");
        ads.Show("v", [](bool) {});
        // The default of -1 sets a missing key apart from a stored 0.
        EXPECT_EQ(engine::Prefs::GetInt("AD_v_p_ONLY", -1), c.afterShow);
    }
}

TEST_F(AdSchedulerTest, ShowAnswersOnceWithTheRewardAndNeverForAnUnknownScene) {
    Build(kDaily);
    std::vector<bool> results;
    const auto record = [&](bool r) { results.push_back(r); };

    ads.Show("nowhere", record);
    // The second form of Show, with a callback that takes no reward, must stay silent as well.
    ads.Show("nowhere", [&] { results.push_back(true); });
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(ads.IsAvaiable("nowhere"));

    ads.Show("v", record);
    EXPECT_EQ(results, std::vector<bool>{false}) << "nothing ready: answered at once, no reward";

    struct Case {
        const char* name;
        bool rewarded;
    };
    for (const Case& c : {Case{"watched", true}, Case{"closed early", false}}) {
        SCOPED_TRACE(c.name);
        results.clear();
        Fill("v");
        ads.Show("v", record);
        // Shown and Clicked are reports along the way and must not trigger the answer.
        ads.Handle({AdServiceReport::Kind::Shown, service.shows.back()});
        ads.Handle({AdServiceReport::Kind::Clicked, service.shows.back()});
        EXPECT_TRUE(results.empty()) << "answered when the ad closes";
        Closed(service.shows.back(), c.rewarded);
        // A second close for the same show, now claiming a reward, must change nothing: the first
        // close has used up the callback, so "closed early" stays at false.
        Closed(service.shows.back(), true);
        EXPECT_EQ(results, std::vector<bool>{c.rewarded}) << "once, with the outcome of the show";
    }
}

TEST_F(AdSchedulerTest, TheVideoStateChangesWhenARewardedVideoBecomesReadyAndIsUsed) {
    Build(kDaily);
    std::vector<bool> changes;
    ads.onVideoStateChange = [&](bool on) { changes.push_back(on); };
    ads.Load("v");
    // A request alone is not a change; the state follows ready ads, not loads under way.
    EXPECT_TRUE(changes.empty());
    Loaded("up");
    // An extra Update with nothing new, to show that the same state is not announced twice.
    ads.Update();
    EXPECT_EQ(changes, std::vector<bool>{true});
    ads.Show("v", [](bool) {});
    // False comes with the show and does not wait for the close: up was the only ready video.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace game::test
