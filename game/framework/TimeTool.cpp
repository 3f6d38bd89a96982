/*
 * Converts between calendar date-times and second counts with plain integer arithmetic, so the
 * time zone enters only through LocalTime. Stamps and spans place both dates on one zone-free axis
 * of days or seconds and subtract. GetUtcSecond and UtcsecondToDateTime both use the local epoch
 * as origin, which is what makes them inverses.
 */
#include "game/framework/TimeTool.h"

#include <cmath>
#include <ctime>
#include <cstdlib>

#include "engine/core/WallClock.h"

namespace game {
namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian), for any year.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years run from March here, so January and February count with the year before and a leap day
    // comes last.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // March 1 gives 0 and January 1 gives 306, with no month-length table.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01, so the epoch itself comes out as 0.
    return era * 146097 + doe - 719468;
}

// The civil date `days` after 1970-01-01.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    // The corrections take out leap days before dividing; the last day, 146096, gives 145999 / 365
    // = 399, not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// A date-time read as if it were UTC: a count of wall-clock seconds, no zone applied.
std::int64_t WallSeconds(const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * TimeTool::DAY_SECOND + t.hour * TimeTool::HOUR_SECOND +
           t.minute * TimeTool::MINUTE_SECOND + t.second;
}

DateTime FromWallSeconds(std::int64_t s) {
    // Rounds down for negative input too: s = -1 gives day -1 and rest 86399, which is 1969-12-31
    // 23:59:59.
    std::int64_t days = s >= 0 ? s / TimeTool::DAY_SECOND : -((-s + TimeTool::DAY_SECOND - 1) / TimeTool::DAY_SECOND);
    std::int64_t rest = s - days * TimeTool::DAY_SECOND;
    DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / TimeTool::HOUR_SECOND);
    t.minute = static_cast<int>(rest % TimeTool::HOUR_SECOND / TimeTool::MINUTE_SECOND);
    t.second = static_cast<int>(rest % TimeTool::MINUTE_SECOND);
    return t;
}

// 1970-01-01 00:00 UTC as a local date-time.
DateTime LocalEpoch() { return TimeTool::LocalTime(0.0); }

}  // namespace

int DateTime::DayOfYear() const { return static_cast<int>(DaysFromCivil(year, month, day) - DaysFromCivil(year, 1, 1)) + 1; }

DateTime TimeTool::LocalTime(double secondsSince1970) {
    // Floor, because a cast alone would turn -0.5 into 0 instead of -1.
    const std::time_t t = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm tm{};
    localtime_r(&t, &tm);
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    return d;
}

DateTime TimeTool::Now() { return LocalTime(engine::WallClock::Now()); }

std::uint32_t TimeTool::GetUtcSecond() { return GetUtcSecond(Now()); }

std::uint32_t TimeTool::GetUtcSecond(const DateTime& local) {
    // A date before the local epoch wraps: one second earlier gives 4294967295.
    return static_cast<std::uint32_t>(WallSeconds(local) - WallSeconds(LocalEpoch()));
}

DateTime TimeTool::UtcsecondToDateTime(std::uint32_t ut) { return FromWallSeconds(WallSeconds(LocalEpoch()) + ut); }

DateTime TimeTool::GetDatetimeFromUtcsecond(std::uint32_t utcSeconds) { return UtcsecondToDateTime(utcSeconds); }

bool TimeTool::IsSameDay(const DateTime& dt1, const DateTime& dt2) {
    return dt1.year == dt2.year && dt1.DayOfYear() == dt2.DayOfYear();
}

int TimeTool::GetTimeSpanDays(const DateTime& dt1, const DateTime& dt2) {
    const std::int64_t d = DaysFromCivil(dt1.year, dt1.month, dt1.day) - DaysFromCivil(dt2.year, dt2.month, dt2.day);
    return static_cast<int>(std::llabs(d));
}

std::int64_t TimeTool::GetTimeSpanMinute(const DateTime& dt1, const DateTime& dt2) {
    // Without its seconds the count is an exact multiple of 60, so 12:00:59 and 12:01:00 are one
    // minute apart.
    const std::int64_t m1 = (WallSeconds(dt1) - dt1.second) / MINUTE_SECOND;
    const std::int64_t m2 = (WallSeconds(dt2) - dt2.second) / MINUTE_SECOND;
    return std::llabs(m1 - m2);
}

}  // namespace game
