/*
 * Decides whether the free-tips reminder is due and hands it to ThirdSDK. The packaged switch is
 * tested first, then the stored time of the last reminder is compared with now, and a new time is
 * stored only when a reminder is requested.
 */
#include "game/services/NotificationCenter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/framework/TimeTool.h"
#include "game/services/NotificationTexts.h"
#include "game/services/ThirdSDK.h"

namespace game {
namespace {

// The stored day of the last reminder, in seconds since 1970; 0 (never) when missing or
// not a number (logged: the next check stores a sound value).
double LastFreeTips() {
    const std::string stored = engine::Prefs::GetString(NotificationCenter::kLastFreeTipsKey, "0");
    std::int64_t seconds = 0;
    const char* end = stored.data() + stored.size();
    const auto [ptr, ec] = std::from_chars(stored.data(), end, seconds);
    // Digits followed by anything else are refused too: "123abc" parses as 123 but stops before
    // the end.
    if (ec != std::errc() || ptr != end) {
        engine::Log::Warnf("NotificationCenter: stored {} \"{}\" is not a whole number of seconds; counted as never",
                           NotificationCenter::kLastFreeTipsKey, stored);
        return 0.0;
    }
    return static_cast<double>(seconds);
}

}  // namespace

void NotificationCenter::CheckNotification() {
    const auto control = engine::Resources::Load<engine::TextAsset>(kControlResource);
    if (!control || control->text != "1") return;
    const double now = engine::WallClock::Now();
    // Both times are turned into local time because the limit is per calendar day, not per 24
    // hours. A stored 0 falls around the start of 1970, so it does not block a reminder today.
    if (TimeTool::IsSameDay(TimeTool::LocalTime(LastFreeTips()), TimeTool::LocalTime(now))) return;
    // Rounded down to whole seconds, the only form LastFreeTips accepts: 1700000000.7 is stored as
    // "1700000000".
    engine::Prefs::SetString(kLastFreeTipsKey, fmt::format("{}", static_cast<std::int64_t>(std::floor(now))));
    ThirdSDK::inst().ScheduleLocalNotification(kFreeTipsId, kFreeTipsDelaySeconds, FreeTipsNotificationTitle(),
                                               FreeTipsNotificationText());
}

}  // namespace game
