// The player profile: defaults of a fresh store, coin limits, the old tip conversion,
// creation from stored values, change events and what gets stored.
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/framework/CharModel.h"
#include "game/framework/SettingModel.h"
#include "FrameworkTest.h"

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

// Records the events of one CharEvent.
struct EventLog {
    std::vector<Payload> payloads;
    void On(const Payload& p) { payloads.push_back(p); }
    // The listener is bound to the address of this log, so the log must stay in place for as long
    // as events are sent to it.
    void Watch(CharEvent e) { CharModel::inst().AddListener(e, Listener::Of(this, &EventLog::On)); }
};

using CharModelTest = FrameworkTest;

TEST_F(CharModelTest, FreshStoreDefaults) {
    CharModel& m = CharModel::inst();
    EXPECT_EQ(m.GetLevel(), 1);
    EXPECT_EQ(m.gold(), 0);
    EXPECT_EQ(m.gameTheme(), GameTheme::NORMAL);
    EXPECT_EQ(m.lastRewardDay(), 0);
    EXPECT_EQ(m.rewardDayCount(), 0);
    EXPECT_EQ(m.onlineRewardTime(), 0u);
    EXPECT_FALSE(m.isLoginRwded());
    EXPECT_EQ(m.FreeTipCnt(), 0);
    EXPECT_TRUE(SettingModel::inst().VibrationOpen());
    EXPECT_FALSE(Prefs::HasKey("GameTheme"));  // reading the default does not store it
}

TEST_F(CharModelTest, UuidIsCreatedOnceAsLowerCaseVersion4Guid) {
    const std::string uuid = CharModel::inst().uuid();
    // regex_match needs the whole string to fit. The fixed 4 is the version digit and [89ab] holds
    // the variant bits; upper-case hex digits fail.
    EXPECT_TRUE(std::regex_match(uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << uuid;
    EXPECT_EQ(Prefs::GetString("uuid"), uuid);
    // After the restart the profile has to take the stored id instead of making a new one.
    Restart();
    EXPECT_EQ(CharModel::inst().uuid(), uuid);
}

TEST_F(CharModelTest, AddGoldLimits) {
    struct Case {
        int start;
        int add;
        int expected;
        bool event;
        const char* error;  // exact error line, or nullptr for none
    };
    // The rows sit on both sides of each limit. 999999 is accepted in one addition and 1000000 is
    // dropped without a log line; a negative amount is the case that logs an error. The ceiling is
    // compared with the balance before adding, so 100000000 + 999999 = 100999999 passes, while a
    // balance of 100000001 takes nothing. Adding 0 changes nothing but still sends the event.
    const Case cases[] = {
        {0, -1, 0, false, "error add num:-1"},
        {50, -200, 50, false, "error add num:-200"},
        {0, 1000000, 0, false, nullptr},
        {0, 999999, 999999, true, nullptr},
        {10, 0, 10, true, nullptr},
        {100000000, 999999, 100999999, true, nullptr},
        {100000001, 1, 100000001, false, nullptr},
        {100999999, 1, 100999999, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << " add " << c.add);
        // The order matters: the store is emptied and filled before the restart so that the
        // profile starts from this row's balance. The listener and the capture come after it, so
        // they record what AddGold does and not the start-up.
        Prefs::DeleteAll();
        Prefs::SetInt("gold", c.start);
        Restart();
        EventLog events;
        events.Watch(CharEvent::GOLDEN_UPDATE);
        LogCapture log;
        CharModel::inst().AddGold(c.add);
        EXPECT_EQ(CharModel::inst().gold(), c.expected);
        // The stored balance must match the one in memory for refused additions too.
        EXPECT_EQ(Prefs::GetInt("gold"), c.expected);
        ASSERT_EQ(events.payloads.size(), c.event ? 1u : 0u);
        if (c.event) {
            EXPECT_EQ(events.payloads[0].Int(), c.expected);
        }
        if (c.error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
            EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
            EXPECT_EQ(log.Count(LogLevel::Warn), 0u);
        }
    }
}

TEST_F(CharModelTest, BalanceAtTheCeilingTakesOneLastAddition) {
    Prefs::SetInt("gold", 100000000);
    CharModel& m = CharModel::inst();
    m.AddGold(999999);
    EXPECT_EQ(m.gold(), 100999999);
    // The balance is now above 100000000, so even one coin is refused. This makes 100999999 the
    // highest balance that additions can reach.
    m.AddGold(1);
    EXPECT_EQ(m.gold(), 100999999);
}

TEST_F(CharModelTest, UseGoldNeverGoesBelowZero) {
    CharModel& m = CharModel::inst();
    m.AddGold(30);
    EventLog events;
    events.Watch(CharEvent::GOLDEN_UPDATE);
    // Spending 50 from 30 is not refused: the balance stops at 0, and the event carries that 0
    // rather than -20.
    m.UseGold(50);
    EXPECT_EQ(m.gold(), 0);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs::GetInt("gold", -1), 0);
    ASSERT_EQ(events.payloads.size(), 1u);
    EXPECT_EQ(events.payloads[0].Int(), 0);

    m.AddGold(100);
    m.UseGold(40);
    EXPECT_EQ(m.gold(), 60);
    LogCapture log;
    m.UseGold(-10);  // would add coins past the limits: refused
    EXPECT_EQ(m.gold(), 60);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(CharModelTest, OldTipsBecomeCoinsThroughTheCoinLimits) {
    struct Case {
        int gold;
        int tips;
        int expected;
        bool keyLeft;
    };
    // Conversion obeys the AddGold limits, and the tips are used up even when the coins are
    // refused. In the third row the balance is already over the ceiling, so the 50 coins are lost
    // and the key is still deleted. A count of zero or less leaves the key alone.
    const Case cases[] = {
        {100, 2, 200, false},           // read the balance first, then add 50 per tip
        {0, 20000, 0, false},           // 1000000 coins in one addition: dropped, key still deleted
        {100000001, 1, 100000001, false},
        {7, 0, 7, true},                // nothing to convert
        {7, -3, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gold " << c.gold << " tips " << c.tips);
        Prefs::DeleteAll();
        Prefs::SetInt("gold", c.gold);
        Prefs::SetInt("tipsCnt", c.tips);
        Restart();
        EXPECT_EQ(CharModel::inst().gold(), c.expected);
        EXPECT_EQ(Prefs::GetInt("gold"), c.expected);
        EXPECT_EQ(Prefs::HasKey("tipsCnt"), c.keyLeft);
    }
}

TEST_F(CharModelTest, CreationReadsTheStoredValues) {
    // The values are written before the first use of the profile in this test, because it picks
    // them up when it is created.
    Prefs::SetInt("lastRewardTime", 19800);
    Prefs::SetInt("rewardDayCount", 4);
    // 4000000000 does not fit a signed 32-bit int, so it is stored as 4000000000 - 4294967296 =
    // -294967296. Reading it back as unsigned must restore the original number.
    Prefs::SetInt("onlineRewardTime", static_cast<int>(4000000000u));
    // A stored 2 must read as true, so the flag is not compared with 1.
    Prefs::SetInt("lbLoginRwd", 2);
    Prefs::SetInt("GameTheme", 2);
    CharModel& m = CharModel::inst();
    EXPECT_EQ(m.lastRewardDay(), 19800);
    EXPECT_EQ(m.rewardDayCount(), 4);
    EXPECT_EQ(m.onlineRewardTime(), 4000000000u);
    EXPECT_TRUE(m.isLoginRwded());
    EXPECT_EQ(m.gameTheme(), GameTheme::NIGHT);
}

TEST_F(CharModelTest, StoredThemeOutsideTheEnumIsClampedWithAWarning) {
    Prefs::SetInt("GameTheme", 7);
    // The capture starts before the profile is first used, so a warning logged during creation is
    // counted as well.
    LogCapture log;
    EXPECT_EQ(CharModel::inst().gameTheme(), GameTheme::NIGHT);
    EXPECT_EQ(log.Count(LogLevel::Warn), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The level number never wraps and never leaves 1 .. kMaxLevel, however it was stored.
TEST_F(CharModelTest, LevelUpStopsAtTheLastLevel) {
    // Adding one to the largest int would overflow, so the level has to be brought into range
    // before it is raised.
    Prefs::SetInt("RACING_WHEEL_LEVEL_NUMBER", std::numeric_limits<int>::max());
    CharModel& m = CharModel::inst();
    EXPECT_EQ(m.GetLevel(), CharModel::kMaxLevel);
    m.SetLevelUp();
    EXPECT_EQ(m.GetLevel(), CharModel::kMaxLevel);
    // The raise also repairs the store: the oversized number is replaced by kMaxLevel.
    EXPECT_EQ(Prefs::GetInt("RACING_WHEEL_LEVEL_NUMBER"), CharModel::kMaxLevel);
    Prefs::SetInt("RACING_WHEEL_LEVEL_NUMBER", -3);  // written behind the profile's back
    EXPECT_EQ(m.GetLevel(), 1);
}

TEST_F(CharModelTest, ThemeWriteStoresAndAnnouncesOnlyAChange) {
    CharModel& m = CharModel::inst();
    EventLog events;
    events.Watch(CharEvent::GAME_THEME_CHANGE);
    // A fresh profile already has the NORMAL theme, so this write is no change and leaves no key
    // behind.
    m.SetGameTheme(GameTheme::NORMAL);
    EXPECT_TRUE(events.payloads.empty());
    EXPECT_FALSE(Prefs::HasKey("GameTheme"));
    m.SetGameTheme(GameTheme::CHRISTMAS);
    ASSERT_EQ(events.payloads.size(), 1u);
    // The event carries no value, so a listener has to ask the profile for the new theme.
    EXPECT_TRUE(events.payloads[0].IsNone());
    EXPECT_EQ(Prefs::GetInt("GameTheme"), 1);
    m.SetGameTheme(GameTheme::CHRISTMAS);
    EXPECT_EQ(events.payloads.size(), 1u);
}

TEST_F(CharModelTest, SaveLoginRwdedOnlyActsOnAChange) {
    CharModel& m = CharModel::inst();
    EventLog events;
    events.Watch(CharEvent::LOGIN_RWD_UPDATE);
    m.SaveLoginRwded(false);
    EXPECT_TRUE(events.payloads.empty());
    EXPECT_FALSE(Prefs::HasKey("lbLoginRwd"));
    m.SaveLoginRwded(true);
    m.SaveLoginRwded(true);
    ASSERT_EQ(events.payloads.size(), 1u);
    EXPECT_TRUE(events.payloads[0].Bool());
    EXPECT_EQ(Prefs::GetInt("lbLoginRwd"), 1);
    m.SaveLoginRwded(false);
    // Going back to false writes a 0 and does not delete the key, which the fallback of -1 shows.
    EXPECT_EQ(Prefs::GetInt("lbLoginRwd", -1), 0);
    EXPECT_EQ(events.payloads.size(), 2u);
}

TEST_F(CharModelTest, RewardUpdatesStoreAndAnnounceEvenWhenUnchanged) {
    CharModel& m = CharModel::inst();
    EventLog last, count, online;
    last.Watch(CharEvent::LAST_REWARD_UPDATE);
    count.Watch(CharEvent::REWARD_DAY_COUNT);
    online.Watch(CharEvent::ONLINE_REWARD_UPDATE);
    // 0 equals the default, yet it is stored and announced. These three updates do not compare
    // with the old value, unlike the theme and login setters.
    m.UpdateLastRewardTime(0);
    m.UpdateRewardDayCount(3);
    m.UpdateRewardDayCount(3);
    m.UpdateOnlineRewardTime(3000000000u);
    ASSERT_EQ(last.payloads.size(), 1u);
    EXPECT_EQ(last.payloads[0].Int(), 0);
    EXPECT_TRUE(Prefs::HasKey("lastRewardTime"));
    EXPECT_EQ(count.payloads.size(), 2u);
    EXPECT_EQ(Prefs::GetInt("rewardDayCount"), 3);
    ASSERT_EQ(online.payloads.size(), 1u);
    // The payload must hold the unsigned time as a positive number; squeezed into a signed 32-bit
    // int it would arrive as -1294967296.
    EXPECT_EQ(online.payloads[0].Int(), 3000000000LL);
    Restart();
    EXPECT_EQ(CharModel::inst().onlineRewardTime(), 3000000000u);
}

TEST_F(CharModelTest, LevelNumberAndFreeTips) {
    CharModel& m = CharModel::inst();
    m.SetLevelUp();
    m.SetLevelUp();
    EXPECT_EQ(m.GetLevel(), 3);
    EXPECT_EQ(Prefs::GetInt("RACING_WHEEL_LEVEL_NUMBER"), 3);
    Prefs::SetInt("RACING_WHEEL_LEVEL_NUMBER", 12);  // always read from the store
    EXPECT_EQ(m.GetLevel(), 12);

    // The count goes up with each tip spent, so it tells how many were used, not how many remain.
    // Giving one back lowers it: 2 - 1 = 1.
    m.CostFreeTipOnce();
    m.CostFreeTipOnce();
    EXPECT_EQ(m.FreeTipCnt(), 2);
    m.AddFreeTipCnt(10);  // the argument is not used: one back
    EXPECT_EQ(m.FreeTipCnt(), 1);
}

TEST_F(CharModelTest, AssetLevelUsesThePackagedLevelLoop) {
    engine::Resources::SetRoot(ROLL_DATA_DIR);
    struct Case {
        int level;
        int asset;
    };
    // Level 50 is still its own asset. The two later rows fit a remainder by 45: 51 - 45 = 6 and
    // 95 - 90 = 5. They depend on the data under ROLL_DATA_DIR, so a change to the level loop
    // there means new numbers here.
    for (const Case c : {Case{1, 1}, Case{50, 50}, Case{51, 6}, Case{95, 5}}) {
        Prefs::SetInt("RACING_WHEEL_LEVEL_NUMBER", c.level);
        EXPECT_EQ(CharModel::inst().GetAssetLevel(), c.asset) << "level " << c.level;
    }
}

TEST_F(CharModelTest, ScreenAssetIndexAlternatesEveryFiveLevels) {
    CharModel& m = CharModel::inst();
    m.SetScreenAssetUp(3);
    EXPECT_FALSE(Prefs::HasKey("SCREEN_ASSETS"));  // same as the default: not written
    struct Case {
        int level;
        int index;
    };
    // The rows are the edges of blocks of five levels. The index is the parity of (level - 1) / 5
    // in whole numbers: level 10 gives 9 / 5 = 1, so 1, and level 11 gives 10 / 5 = 2, so 0. Level
    // 16 comes last and leaves 1 in the store for the check below.
    for (const Case c : {Case{1, 0}, Case{5, 0}, Case{6, 1}, Case{10, 1}, Case{11, 0}, Case{15, 0}, Case{16, 1}}) {
        m.SetScreenAssetUp(c.level);
        EXPECT_EQ(Prefs::GetInt("SCREEN_ASSETS", 0), c.index) << "level " << c.level;
    }
    LogCapture log;
    // Level 0 is below the first level: it logs an error and the index stays at the 1 left by
    // level 16.
    m.SetScreenAssetUp(0);
    EXPECT_EQ(Prefs::GetInt("SCREEN_ASSETS"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(CharModelTest, FirstAwakeOnTheFirstStartOnly) {
    // The fraction shows that the time is cut to whole seconds, not rounded up to 1700000001.
    engine::WallClock::SetSimulated(1700000000.75);
    CharModel::inst().InitFirstAwake();
    EXPECT_TRUE(CharModel::inst().isFirstAwake());
    EXPECT_EQ(CharModel::inst().firstAwakeTime(), 1700000000u);
    EXPECT_EQ(Prefs::GetString("FirstAwakeTime"), "1700000000");

    for (int start = 0; start < 2; ++start) {
        Restart();
        // The clock moves on a day before each InitFirstAwake, so a start that wrongly saved its
        // own time would show 1700086400 or later.
        engine::WallClock::Advance(86400.0);
        CharModel::inst().InitFirstAwake();
        EXPECT_FALSE(CharModel::inst().isFirstAwake());
        EXPECT_EQ(CharModel::inst().firstAwakeTime(), 1700000000u);
    }
}

TEST_F(CharModelTest, UnreadableFirstAwakeTimeIsLoggedAndNotAFirstStart) {
    // The text begins with digits on purpose: a parser that stops at the first letter would return
    // 12, but the whole text must be refused and the time left at 0. The key exists, so this is
    // not a first start.
    Prefs::SetString("FirstAwakeTime", "12ab");
    LogCapture log;
    CharModel::inst().InitFirstAwake();
    EXPECT_FALSE(CharModel::inst().isFirstAwake());
    EXPECT_EQ(CharModel::inst().firstAwakeTime(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(CharModelTest, VibrationSwitch) {
    struct Case {
        bool stored;
        int value;
        bool open;
    };
    // A missing key means on; among the stored values tried here, 1 reads as on, while 0 and 2
    // read as off. The value in the first row is not written.
    for (const Case c : {Case{false, 0, true}, Case{true, 1, true}, Case{true, 0, false}, Case{true, 2, false}}) {
        Prefs::DeleteAll();
        if (c.stored) Prefs::SetInt("VibrationOpen", c.value);
        Restart();
        EXPECT_EQ(SettingModel::inst().VibrationOpen(), c.open) << "stored " << c.value;
    }
    int events = 0;
    struct Watcher {
        int* n;
        void On() { ++*n; }
    } w{&events};
    SettingModel::inst().AddListener(SettingEvent::VIBRATION_OPEN_STATE_CHANGE, Listener::Of(&w, &Watcher::On));
    // The last row above left the switch reading off, so this call does not change what
    // VibrationOpen returns. It still stores a 0 over the 2 and sends an event, which is why two
    // events are expected at the end.
    SettingModel::inst().SetVibrationOpen(false);
    EXPECT_FALSE(SettingModel::inst().VibrationOpen());
    EXPECT_EQ(Prefs::GetInt("VibrationOpen", -1), 0);
    SettingModel::inst().SetVibrationOpen(true);
    EXPECT_EQ(Prefs::GetInt("VibrationOpen", -1), 1);
    EXPECT_EQ(events, 2);
}

}  // namespace
}  // namespace game::test
