#include "game/rewards/OffLineCoinTool.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/Prefs.h"

namespace game {

void OffLineCoinTool::OnQuitApp() {
    const auto seconds = static_cast<std::int64_t>(std::floor(engine::WallClock::Now()));
    engine::Prefs::SetString(kQuitAppTimeKey, fmt::format("{}", seconds));
}

int OffLineCoinTool::GetOffLineTime() const {
    const std::string stored = engine::Prefs::GetString(kQuitAppTimeKey, "0");
    double quit = 0.0;
    const char* end = stored.data() + stored.size();
    const auto [ptr, ec] = std::from_chars(stored.data(), end, quit);
    if (ec != std::errc() || ptr != end) {
        engine::Log::Warnf("OffLineCoinTool: stored {} \"{}\" is not a number; counted as no quit time",
                           kQuitAppTimeKey, stored);
        return 0;
    }
    // A time no clock gives (a damaged record: beyond 2100, before 1970, not finite) cannot be
    // counted in minutes; like a record that is no number, it counts as no quit time.
    constexpr double kLatestTime = 4102444800.0;  // 2100-01-01 UTC
    if (!std::isfinite(quit) || quit < 0.0 || quit > kLatestTime) {
        engine::Log::Warnf("OffLineCoinTool: stored {} \"{}\" is no time a clock gives; counted as no quit time",
                           kQuitAppTimeKey, stored);
        return 0;
    }
    if (quit == 0.0) return 0;
    // Whole minutes since 1970 on both sides (seconds dropped), then the absolute gap.
    const auto quitMinute = static_cast<std::int64_t>(std::floor(quit / 60.0));
    const auto nowMinute = static_cast<std::int64_t>(std::floor(engine::WallClock::Now() / 60.0));
    const std::int64_t minutes = quitMinute > nowMinute ? quitMinute - nowMinute : nowMinute - quitMinute;
    std::int64_t hours = minutes / 60;
    if (minutes % 60 >= 30) ++hours;
    return static_cast<int>(std::min<std::int64_t>(hours, kMaxHours));
}

}  // namespace game
