// The per-day counters: the reset on a new local day, the login streak and its event,
// what is stored, and a stored record that cannot be read.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/framework/DailyDataModel.h"
#include "FrameworkTest.h"

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

// Starts the daily model on chosen dates and checks the counters, the streak, the events and the
// text kept in Prefs. StartOn imitates one launch: it recreates the models, sets the clock,
// attaches a fresh Events recorder and calls Init, which loads or creates the record and announces
// a new day. Prefs is kept between launches within a test, so consecutive StartOn calls play out a
// history. Events counts what the model sends and keeps the login payloads, so both the number of
// events and their content can be checked.
struct Events {
    std::vector<Payload> login;
    int videoUpdates = 0;
    int inGameUpdates = 0;
    void OnLogin(const Payload& p) { login.push_back(p); }
    void OnVideo() { ++videoUpdates; }
    void OnInGame() { ++inGameUpdates; }
    void Watch() {
        DailyDataModel& m = DailyDataModel::inst();
        m.AddListener(DailyEvent::DAILY_LOGIN, Listener::Of(this, &Events::OnLogin));
        m.AddListener(DailyEvent::DAILY_VIDEO_UPDATE, Listener::Of(this, &Events::OnVideo));
        m.AddListener(DailyEvent::IN_GAME_WATCH_VIDEO_UPDATE, Listener::Of(this, &Events::OnInGame));
    }
};

class DailyDataModelTest : public FrameworkTest {
protected:
    // One start of the game on a local date (the fixture's zone is UTC).
    void StartOn(int year, int month, int day, int hour = 9) {
        // The order matters: the restart drops the old model together with its listeners, and the
        // clock and the new listeners must be in place before Init, because the login event is
        // sent during Init.
        Restart();
        engine::WallClock::SetSimulated(UtcInstant(year, month, day, hour));
        // The listeners hold the address of this member, so it is overwritten in place instead of
        // being replaced by another object.
        events = Events{};
        events.Watch();
        DailyDataModel::inst().Init();
    }
    // Dereferences the model's data without a check, so StartOn has to run first.
    const DailyData& Data() { return *DailyDataModel::inst().data(); }
    Events events;
};

TEST_F(DailyDataModelTest, FirstStartCreatesAStreakOfOneAndStoresFieldsInOrder) {
    StartOn(2024, 2, 10);  // day 41
    const DailyData& d = Data();
    EXPECT_EQ(d.dayOfYear, 41);
    EXPECT_EQ(d.consecutiveDay, 1);
    EXPECT_EQ(d.totalDay, 1);
    EXPECT_EQ(DailyDataModel::inst().dailyVideoCount(), 5);
    EXPECT_EQ(Prefs::GetString("dailyData"),
              R"({"dayOfYear":41,"dailyVideo":5,"consecutiveDay":1,"totalDay":1,"isShowedScoreAuto":false,)"
              R"("inGameWatchVideoCnt":0,"adNativeInterstitialTrapCnt":0,"fbNativeAdTrapCnt":0,"rouletteCoinNotWatchAd":0})");
    ASSERT_EQ(events.login.size(), 1u);
    EXPECT_EQ(events.login[0].Int(), 1);
    // The best streak has a key of its own, apart from the member of the same name inside the
    // dailyData record. The first streak of 1 beats an absent best, which is why the login event
    // above carries a payload.
    EXPECT_EQ(Prefs::GetInt("consecutiveDay"), 1);
}

TEST_F(DailyDataModelTest, StreakAcrossDays) {
    struct Start {
        int year, month, day;
        int streak;
        int total;
        bool loginPayload;  // DAILY_LOGIN carries the streak (it beat the stored best)
    };
    // Each row builds on the store left by the rows before it, so their order cannot change. The
    // stored best is 2 after December 29 and stays 2 through the break, so the regrown streak of 2
    // on January 3 brings no payload, while 3 on January 4 beats it.
    const std::vector<Start> starts = {
        {2023, 12, 28, 1, 1, true},
        {2023, 12, 29, 2, 2, true},   // next day: +1
        {2023, 12, 29, 2, 2, false},  // same day: no change, no event at all (checked below)
        {2023, 12, 31, 0, 3, false},  // a day skipped: streak broken to 0
        {2024, 1, 1, 0, 4, false},    // day 1 after day 365: left as it was
        {2024, 1, 2, 1, 5, false},
        {2024, 1, 3, 2, 6, false},    // equals the stored best 2: no payload
        {2024, 1, 4, 3, 7, true},
    };
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const Start& s = starts[i];
        SCOPED_TRACE(testing::Message() << s.year << "-" << s.month << "-" << s.day);
        StartOn(s.year, s.month, s.day);
        EXPECT_EQ(Data().consecutiveDay, s.streak);
        EXPECT_EQ(Data().totalDay, s.total);
        // Comparing the day of the month is enough here, because neighbouring rows in different
        // months have different day numbers. A new row that breaks this would need a full date
        // comparison.
        const bool sameDay = i > 0 && starts[i - 1].day == s.day;
        if (sameDay) {
            EXPECT_TRUE(events.login.empty());
            continue;
        }
        // A new day sends exactly one login event even when the streak is broken or unchanged;
        // only the payload is left out then.
        ASSERT_EQ(events.login.size(), 1u);
        EXPECT_EQ(events.login[0].IsNone(), !s.loginPayload);
        if (s.loginPayload) {
            EXPECT_EQ(events.login[0].Int(), s.streak);
        }
    }
    EXPECT_EQ(Prefs::GetInt("consecutiveDay"), 3);
}

TEST_F(DailyDataModelTest, TurnOfTheYearLeavesAGrownStreakAsItWas) {
    StartOn(2023, 12, 30);
    // Day 364 to day 365 grows the streak to 2. Day 1 is then neither the next number nor treated
    // as a gap, so the 2 stays while the total still rises to 3.
    StartOn(2023, 12, 31);  // day 365
    StartOn(2024, 1, 1);    // day 1
    EXPECT_EQ(Data().consecutiveDay, 2);
    EXPECT_EQ(Data().dayOfYear, 1);
    EXPECT_EQ(Data().totalDay, 3);
}

TEST_F(DailyDataModelTest, NewDayResetsTheCountersAndTheSameDayKeepsThem) {
    StartOn(2024, 5, 1);
    DailyDataModel& m = DailyDataModel::inst();
    m.WatchedDailyVideo();
    m.WatchOneVideoInGame();
    m.OnNativeInterstitialDailyTrap();
    m.OnFbNativeAdDailyTrap();
    m.OnFbNativeAdDailyTrap();
    m.SetRouletteCoinNotWatchAd(3);
    m.ShowedScoreAuto();
    m.WatchOneVideoInGame();  // stores the prompt flag with it
    EXPECT_EQ(events.videoUpdates, 1);
    EXPECT_EQ(events.inGameUpdates, 2);

    // The restart makes the values come from the stored record instead of memory. One watched
    // video leaves 5 - 1 = 4, and the later hour does not count as a new day.
    StartOn(2024, 5, 1, 22);  // later the same day
    DailyDataModel& again = DailyDataModel::inst();
    EXPECT_EQ(again.dailyVideoCount(), 4);
    EXPECT_EQ(again.WatchVideoCntInGame(), 2);
    EXPECT_EQ(again.NativeInterstitialDailyCnt(), 1);
    EXPECT_EQ(again.fbNativeAdTrapCnt(), 2);
    EXPECT_EQ(again.rouletteCoinNotWatchAd(), 3);
    EXPECT_TRUE(again.IsShowedScoreAuto());
    EXPECT_EQ(again.TotalLoginDay(), 1);

    StartOn(2024, 5, 2);
    DailyDataModel& next = DailyDataModel::inst();
    EXPECT_EQ(next.dailyVideoCount(), 5);
    EXPECT_EQ(next.WatchVideoCntInGame(), 0);
    EXPECT_EQ(next.NativeInterstitialDailyCnt(), 0);
    EXPECT_EQ(next.fbNativeAdTrapCnt(), 0);
    EXPECT_EQ(next.rouletteCoinNotWatchAd(), 0);
    EXPECT_FALSE(next.IsShowedScoreAuto());
    // The total of login days is the one value here that grows over the change of day instead of
    // being reset.
    EXPECT_EQ(next.TotalLoginDay(), 2);
}

TEST_F(DailyDataModelTest, DailyVideosStopAtZeroAndThePromptFlagIsNotStoredByItself) {
    StartOn(2024, 5, 1);
    DailyDataModel& m = DailyDataModel::inst();
    // Seven calls against an allowance of five: the count stops at 0, yet the update event is
    // still sent for each of the seven.
    for (int i = 0; i < 7; ++i) m.WatchedDailyVideo();
    EXPECT_EQ(m.dailyVideoCount(), 0);
    EXPECT_EQ(events.videoUpdates, 7);
    m.ShowedScoreAuto();
    EXPECT_TRUE(m.IsShowedScoreAuto());
    // The flag is already true in memory, but the stored text still has false because no later
    // operation has written the record.
    EXPECT_NE(Prefs::GetString("dailyData").find(R"("isShowedScoreAuto":false)"), std::string::npos);
}

TEST_F(DailyDataModelTest, UnreadableStoredRecordIsLoggedAndTreatedAsAbsent) {
    // The cases are broken syntax, valid JSON that is not an object, members of the wrong type,
    // and a total of 5000000000, which does not fit a 32-bit int. In each the whole record is
    // given up and a first start follows.
    for (const char* stored : {"{not json", "[1,2,3]", "42", R"({"dayOfYear":"x"})", R"({"isShowedScoreAuto":1})",
                               R"({"totalDay":5000000000})"}) {
        SCOPED_TRACE(stored);
        // Removes the record and the best streak that the previous pass stored, so each pass
        // starts from the bad text alone.
        Prefs::DeleteAll();
        Prefs::SetString("dailyData", stored);
        // Created before StartOn so that it catches the error logged during Init, and anew in each
        // pass so that the count starts at zero.
        LogCapture log;
        StartOn(2024, 5, 1);
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.entries().back().text.find("dailyData"), std::string::npos) << log.entries().back().text;
        EXPECT_EQ(Data().consecutiveDay, 1);
        EXPECT_EQ(Data().totalDay, 1);
        // 2024 is a leap year: 31 + 29 + 31 + 30 + 1 = 122.
        EXPECT_EQ(Data().dayOfYear, 122);
    }
}

TEST_F(DailyDataModelTest, MissingMembersOfAStoredRecordKeepTheirDefaults) {
    // Day 121 is the day before the start, so the stored values carry on: the streak goes from 4
    // to 5 and the total from 9 to 10. The members left out are not an error.
    Prefs::SetString("dailyData", R"({"dayOfYear":121,"consecutiveDay":4,"totalDay":9})");
    LogCapture log;
    StartOn(2024, 5, 1);  // day 122
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(Data().consecutiveDay, 5);
    EXPECT_EQ(Data().totalDay, 10);
}

TEST_F(DailyDataModelTest, OperationsBeforeInitAreIgnored) {
    DailyDataModel& m = DailyDataModel::inst();
    LogCapture log;
    m.WatchedDailyVideo();
    m.WatchOneVideoInGame();
    EXPECT_EQ(m.TotalLoginDay(), 0);
    EXPECT_EQ(m.dailyVideoCount(), 0);
    EXPECT_FALSE(Prefs::HasKey("dailyData"));
    // The two changing calls warn once each and store nothing; the two getters return 0 without a
    // warning, which keeps the count at 2.
    EXPECT_EQ(log.Count(LogLevel::Warn), 2u);
}

}  // namespace
}  // namespace game::test
