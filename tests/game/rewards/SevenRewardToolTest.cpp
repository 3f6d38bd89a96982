// The daily reward's rules: a week of claims with a day missed (the cycle moves per claim,
// not per day), the fourfold claim, the cycle's wrap after day 7, the day-of-year check, a
// clock set back that never reopens a claimed day, and damaged records.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "game/rewards/SevenRewardTool.h"
#include "tests/game/framework/FrameworkTest.h"

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

constexpr double kDay = 86400.0;
const double kStart = UtcInstant(2024, 5, 14, 10, 0, 0);

class SevenRewardToolTest : public FrameworkTest {
protected:
    static SevenRewardTool& Tool() { return SevenRewardTool::inst(); }
    static void At(double t) { engine::WallClock::SetSimulated(t); }
    static int Gold() { return CharModel::inst().gold(); }
};

TEST_F(SevenRewardToolTest, AWeekOfClaimsWithADayMissedPaysTheCycleInOrder) {
    struct Visit {
        double day;   // days after the start, at 10:00 plus the fraction
        bool due;
        int paid;     // claimed when due
        int nextIndex;
    };
    const std::vector<Visit> visits = {
        {0, true, 50, 1},     {0.5, false, 0, 1},  // the same day again: nothing
        {1, true, 50, 2},     {3, true, 50, 3},    // two days missed: day 3 of the cycle, not day 5
        {4, true, 50, 4},     {5, true, 80, 5},     {6, true, 80, 6},
        {7, true, 100, 0},    {8, true, 50, 1},    // after day 7 the cycle starts again
    };
    int gold = 0;
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.day);
        At(kStart + v.day * kDay);
        ASSERT_EQ(Tool().IsRewardDue(), v.due);
        if (v.due) {
            EXPECT_EQ(Tool().Claim(1), v.paid);
            gold += v.paid;
        }
        EXPECT_EQ(Gold(), gold);
        EXPECT_EQ(Tool().TodayIndex(), v.nextIndex);
        EXPECT_FALSE(Tool().IsRewardDue());
    }
    EXPECT_EQ(engine::Prefs::GetInt(CharModel::kRewardDayCountKey), 1);
    EXPECT_EQ(engine::Prefs::GetInt(CharModel::kGoldKey), gold) << "the coins are stored with the claim";
}

TEST_F(SevenRewardToolTest, TheVideoPaysFourTimesTheDay) {
    struct Case {
        int index;
        int paid;
    };
    for (const Case c : {Case{0, 200}, Case{4, 320}, Case{6, 400}}) {
        SCOPED_TRACE(c.index);
        CharModel::inst().UpdateRewardDayCount(c.index);
        CharModel::inst().UpdateLastRewardTime(0);
        const int before = Gold();
        EXPECT_EQ(Tool().Claim(SevenRewardTool::kVideoScale), c.paid);
        EXPECT_EQ(Gold() - before, c.paid);
        EXPECT_EQ(Tool().TodayIndex(), c.index == 6 ? 0 : c.index + 1);
    }
}

TEST_F(SevenRewardToolTest, ASetBackClockNeverReopensAClaimedDay) {
    At(kStart);
    Tool().Claim(1);
    // Back a day, a week, a year and a day, to just after midnight the same day: the day of
    // the year differs each time, but no time before the claim is a new day.
    for (const double back : {kDay, 7 * kDay, 366 * kDay, 10 * 3600.0 + 1}) {
        SCOPED_TRACE(back);
        At(kStart - back);
        EXPECT_FALSE(Tool().IsRewardDue());
    }
    // Forward again to the next real day: due.
    At(kStart + kDay);
    EXPECT_TRUE(Tool().IsRewardDue());
}

TEST_F(SevenRewardToolTest, OnlyTheDayOfTheYearCountsSoTheSameDateAYearLaterIsNotANewDay) {
    At(UtcInstant(2025, 3, 1, 10, 0, 0));  // day 60 of both years
    Tool().Claim(1);
    At(UtcInstant(2026, 3, 1, 10, 0, 0));
    EXPECT_FALSE(Tool().IsRewardDue());
    At(UtcInstant(2026, 3, 2, 10, 0, 0));
    EXPECT_TRUE(Tool().IsRewardDue());
}

TEST_F(SevenRewardToolTest, DamagedRecordsAreLoggedByKeyAndGiveSoundValues) {
    At(kStart);
    struct Case {
        const char* key;
        bool asText;
        const char* text;
        int number;
        int index;  // the cycle day then paid next
        bool due;
    };
    const Case cases[] = {
        // A cycle count of 7 or more, or no number, starts the cycle again.
        {"rewardDayCount", false, "", 9, 0, true},
        {"rewardDayCount", true, "four", 0, 0, true},
        // A claim time that is no time: the day of the last claim decides alone.
        {"lastRewardSecond", true, "yesterday", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::Prefs::DeleteAll();
        Restart();
        if (c.asText) {
            engine::Prefs::SetString(c.key, c.text);
        } else {
            engine::Prefs::SetInt(c.key, c.number);
        }
        LogCapture log;
        EXPECT_EQ(Tool().TodayIndex(), c.index);
        EXPECT_EQ(Tool().IsRewardDue(), c.due);
        bool named = false;
        for (const auto& e : log.entries()) named = named || (e.level == LogLevel::Warn && e.text.find(c.key) != std::string::npos);
        EXPECT_TRUE(named) << "a warning names " << c.key;
    }
    // A damaged claim time still keeps today's claim closed: the day was stored too.
    engine::Prefs::DeleteAll();
    Restart();
    Tool().Claim(1);
    engine::Prefs::SetString(SevenRewardTool::kClaimTimeKey, "\x01\x02");
    EXPECT_FALSE(Tool().IsRewardDue());
}

}  // namespace
}  // namespace game::test
