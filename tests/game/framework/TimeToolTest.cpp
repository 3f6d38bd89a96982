// Time and date helpers: the second count in zones with and without daylight saving,
// local dates of instants, and day and minute spans across midnight and year ends.
#include <vector>

#include <gtest/gtest.h>

#include "game/framework/TimeTool.h"
#include "FrameworkTest.h"

namespace game::test {
namespace {

// Omitted time parts are zero, so a bare date means midnight.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return DateTime{y, mo, d, h, mi, s}; }

using TimeToolTest = FrameworkTest;

// The offset cancels out, so each zone gives the plain UTC count. In these POSIX zone strings the
// sign is reversed: JST-9 is nine hours ahead of UTC, EST5 five hours behind. The extra 0.9 s
// checks that the fraction is cut and not rounded up.
TEST_F(TimeToolTest, UtcSecondIsTheClockInZonesWithAFixedOffset) {
    const double now = UtcInstant(2024, 7, 1, 12, 0, 0) + 0.9;
    engine::WallClock::SetSimulated(now);
    for (const char* tz : {"UTC", "JST-9", "EST5", "<-0330>3:30"}) {
        SetTimeZone(tz);
        EXPECT_EQ(TimeTool::GetUtcSecond(), static_cast<std::uint32_t>(now)) << tz;
    }
}

// The count behaves like local time now minus local time at the epoch. In January both carry +1 h
// and cancel out; in July +2 h against +1 h leaves 3600 s too many. Do not compare such a summer
// value with a true UTC timestamp.
TEST_F(TimeToolTest, UtcSecondRunsAheadByTheDaylightSavingHour) {
    SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");  // winter UTC+1, summer UTC+2; 1970-01-01 was winter
    const double winter = UtcInstant(2024, 1, 15, 12);
    const double summer = UtcInstant(2024, 7, 15, 12);
    engine::WallClock::SetSimulated(winter);
    EXPECT_EQ(TimeTool::GetUtcSecond(), static_cast<std::uint32_t>(winter));
    engine::WallClock::SetSimulated(summer);
    EXPECT_EQ(TimeTool::GetUtcSecond(), static_cast<std::uint32_t>(summer) + 3600u);
}

// 15:30:05 UTC plus nine hours is 00:30:05 on the next day, which here is also the next year. The
// clock is not set again after the zone changes, so the second half shows that Now applies the
// zone in force at the call.
TEST_F(TimeToolTest, LocalDateOfAnInstant) {
    SetTimeZone("JST-9");
    engine::WallClock::SetSimulated(UtcInstant(2023, 12, 31, 15, 30, 5));
    EXPECT_EQ(TimeTool::Now(), At(2024, 1, 1, 0, 30, 5));
    EXPECT_EQ(TimeTool::Now().DayOfYear(), 1);
    SetTimeZone("UTC");
    EXPECT_EQ(TimeTool::Now(), At(2023, 12, 31, 15, 30, 5));
    EXPECT_EQ(TimeTool::Now().DayOfYear(), 365);
}

// The two conversions must undo each other even where the count runs an hour ahead, as for the
// July date in the CET zone. The dates include a leap day's last second and stay clear of the
// hours when clocks change, where a local time can be missing or occur twice.
TEST_F(TimeToolTest, SecondsAndDateTimesConvertBothWays) {
    for (const char* tz : {"UTC", "JST-9", "CET-1CEST,M3.5.0,M10.5.0/3"}) {
        SetTimeZone(tz);
        SCOPED_TRACE(tz);
        for (const DateTime& dt : {At(2000, 1, 1), At(2024, 2, 29, 23, 59, 59), At(2024, 7, 15, 8, 0, 0)}) {
            EXPECT_EQ(TimeTool::UtcsecondToDateTime(TimeTool::GetUtcSecond(dt)), dt);
        }
        // Both names must give the same result for the same 90000 s.
        EXPECT_EQ(TimeTool::GetDatetimeFromUtcsecond(86400 + 3600), TimeTool::UtcsecondToDateTime(90000));
    }
    SetTimeZone("JST-9");
    // 09:00 in a zone nine hours ahead is midnight UTC, the epoch itself.
    EXPECT_EQ(TimeTool::GetUtcSecond(At(1970, 1, 1, 9)), 0u);
    EXPECT_EQ(TimeTool::UtcsecondToDateTime(1704067200), At(2024, 1, 1, 9));  // 2024-01-01 00:00 UTC
}

// Days count from 1. March 1 of a leap year is 31 + 29 + 1 = 61.
TEST(TimeToolDates, DayOfYear) {
    EXPECT_EQ(At(2023, 1, 1).DayOfYear(), 1);
    EXPECT_EQ(At(2023, 12, 31).DayOfYear(), 365);
    EXPECT_EQ(At(2024, 3, 1).DayOfYear(), 61);
    EXPECT_EQ(At(2024, 12, 31).DayOfYear(), 366);
}

// Covers a whole day from first to last second, two neighbours one second apart, and equal month
// and day in different years.
TEST(TimeToolDates, SameDay) {
    EXPECT_TRUE(TimeTool::IsSameDay(At(2024, 5, 1, 0, 0, 0), At(2024, 5, 1, 23, 59, 59)));
    EXPECT_FALSE(TimeTool::IsSameDay(At(2024, 5, 1, 23, 59, 59), At(2024, 5, 2, 0, 0, 0)));
    EXPECT_FALSE(TimeTool::IsSameDay(At(2023, 5, 1), At(2024, 5, 1)));
}

// Compares calendar dates and not elapsed hours: nearly 48 hours from 00:00 to 23:59 the next day
// still count as 1, and so do two minutes around midnight. Dividing a difference in seconds by
// 86400 would fail the two-minute rows.
TEST(TimeToolDates, DaySpansCountMidnights) {
    struct Case {
        DateTime a, b;
        int days;
    };
    const std::vector<Case> cases = {
        {At(2024, 5, 1, 0, 0), At(2024, 5, 1, 23, 59), 0},
        {At(2024, 5, 1, 23, 59), At(2024, 5, 2, 0, 1), 1},  // two minutes, one midnight
        {At(2024, 5, 2, 0, 1), At(2024, 5, 1, 23, 59), 1},  // order does not matter
        {At(2024, 5, 1, 0, 0), At(2024, 5, 2, 23, 59), 1},
        {At(2023, 12, 31, 12), At(2024, 1, 1, 12), 1},
        {At(2024, 2, 28), At(2024, 3, 1), 2},               // leap year
        {At(2023, 2, 28), At(2023, 3, 1), 1},
        {At(2023, 1, 1), At(2024, 1, 1), 365},
    };
    for (const Case& c : cases) {
        // The message prints both dates, since a failure would otherwise not tell which row it
        // came from.
        EXPECT_EQ(TimeTool::GetTimeSpanDays(c.a, c.b), c.days)
            << c.a.year << "-" << c.a.month << "-" << c.a.day << " " << c.a.hour << ":" << c.a.minute << " to "
            << c.b.year << "-" << c.b.month << "-" << c.b.day << " " << c.b.hour << ":" << c.b.minute;
    }
}

// Each time is cut to its minute before subtracting. 10:00:59 to 10:01:00 is one second but gives
// 1, while 10:00:00 to 10:00:59 gives 0. The result is never negative, as the row with the later
// time first shows.
TEST(TimeToolDates, MinuteSpansCutSeconds) {
    struct Case {
        DateTime a, b;
        long long minutes;
    };
    const std::vector<Case> cases = {
        {At(2024, 5, 1, 10, 0, 0), At(2024, 5, 1, 10, 0, 59), 0},
        {At(2024, 5, 1, 10, 0, 59), At(2024, 5, 1, 10, 1, 0), 1},
        {At(2024, 5, 1, 23, 59, 59), At(2024, 5, 2, 0, 0, 0), 1},
        {At(2024, 5, 2, 0, 30, 0), At(2024, 5, 1, 23, 30, 0), 60},
        {At(2023, 12, 31, 23, 0, 0), At(2024, 1, 1, 1, 0, 0), 120},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeTool::GetTimeSpanMinute(c.a, c.b), c.minutes);
}

}  // namespace
}  // namespace game::test
