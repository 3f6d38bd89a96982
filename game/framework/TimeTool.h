#pragma once
// Time and date helpers for the reward and offline features. Times are seconds since
// 1970-01-01; dates are local calendar date-times read from engine::WallClock (never
// from the system clock directly), converted with the process time zone (TZ).
#include <cstdint>

namespace game {

// A local calendar date and time of day, as the player's device shows it.
struct DateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..60

    // 1..366.
    int DayOfYear() const;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class TimeTool {
public:
    TimeTool() = delete;

    static constexpr int MINUTE_SECOND = 60;
    static constexpr int HOUR_MINUTE = 60;
    static constexpr int HOUR_SECOND = 3600;
    static constexpr int DAY_HOUR = 24;
    static constexpr int DAY_MINUTE = 1440;
    static constexpr int DAY_SECOND = 86400;

    // The local date-time now.
    static DateTime Now();
    // The local date-time of an instant (seconds since 1970, UTC).
    static DateTime LocalTime(double secondsSince1970);

    // Seconds since 1970 computed as (local now - the 1970 epoch converted to local time),
    // truncated to 32 bits. Both terms are local wall-clock readings, so this is the true
    // UTC second count whenever the zone's offset now equals its offset on 1970-01-01;
    // under daylight saving (or a zone whose offset changed since 1970) it is off by the
    // difference of the two offsets, e.g. one hour ahead in a European summer.
    static std::uint32_t GetUtcSecond();
    // The same for a given local date-time.
    static std::uint32_t GetUtcSecond(const DateTime& local);

    // The local date-time `ut` seconds after the epoch in local time: the inverse of
    // GetUtcSecond(dateTime), so stored stamps read back as the date they were made on.
    static DateTime UtcsecondToDateTime(std::uint32_t ut);
    static DateTime GetDatetimeFromUtcsecond(std::uint32_t utcSeconds);

    // Same year and same day of the year.
    static bool IsSameDay(const DateTime& dt1, const DateTime& dt2);
    // Whole days between the two dates, both cut to midnight; never negative.
    static int GetTimeSpanDays(const DateTime& dt1, const DateTime& dt2);
    // Whole minutes between the two date-times, both cut to the minute; never negative.
    static std::int64_t GetTimeSpanMinute(const DateTime& dt1, const DateTime& dt2);
};

}  // namespace game
