#pragma once
// Shared fixture of the framework tests: an empty in-memory store, a fresh framework,
// a simulated wall clock and a fixed time zone, all undone afterwards.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/WallClock.h"
#include "engine/storage/Prefs.h"
#include "game/GameState.h"

namespace game::test {

// Sets the process time zone (a POSIX TZ string such as "UTC" or "JST-9").
inline void SetTimeZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}

// Seconds since 1970 of a UTC calendar instant.
inline double UtcInstant(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<double>(timegm(&tm));
}

class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        SetTimeZone("UTC");
        engine::WallClock::SetSimulated(UtcInstant(2024, 5, 14, 10, 0, 0));
        engine::Prefs::DeleteAll();
        ResetGameState();
    }
    void TearDown() override {
        ResetGameState();
        engine::Prefs::DeleteAll();
        engine::WallClock::SetReal();
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // A later start of the game: the models are created anew from the same store.
    static void Restart() { ResetGameState(); }

private:
    std::optional<std::string> savedTz_;
};

}  // namespace game::test
