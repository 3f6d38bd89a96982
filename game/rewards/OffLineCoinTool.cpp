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
#include "game/framework/StoredInt.h"

namespace game {
namespace {

std::int64_t NowSecond() { return static_cast<std::int64_t>(std::floor(engine::WallClock::Now())); }

}  // namespace

std::optional<std::int64_t> OffLineCoinTool::StoredQuitTime() const {
    const std::string stored = engine::Prefs::GetString(kQuitAppTimeKey, "0");
    double quit = 0.0;
    const char* end = stored.data() + stored.size();
    const auto [ptr, ec] = std::from_chars(stored.data(), end, quit);
    if (ec != std::errc() || ptr != end) {
        engine::Log::Warnf("OffLineCoinTool: stored {} \"{}\" is not a number; counted as no quit time",
                           kQuitAppTimeKey, stored);
        return std::nullopt;
    }
    // A time no clock gives (a damaged record: beyond 2100, before 1970, not finite) cannot be
    // counted in minutes; like a record that is no number, it counts as no quit time.
    constexpr double kLatestTime = 4102444800.0;  // 2100-01-01 UTC
    if (!std::isfinite(quit) || quit < 0.0 || quit > kLatestTime) {
        engine::Log::Warnf("OffLineCoinTool: stored {} \"{}\" is no time a clock gives; counted as no quit time",
                           kQuitAppTimeKey, stored);
        return std::nullopt;
    }
    if (quit == 0.0) return std::nullopt;
    return static_cast<std::int64_t>(std::floor(quit));
}

void OffLineCoinTool::OnQuitApp() {
    // The quit time never moves back: a player who set the date forward, collected and set
    // it back earns nothing until the clock has passed that time again.
    const std::int64_t seconds = std::max(NowSecond(), StoredQuitTime().value_or(0));
    engine::Prefs::SetString(kQuitAppTimeKey, fmt::format("{}", seconds));
}

int OffLineCoinTool::GetOffLineTime() const {
    const std::optional<std::int64_t> quit = StoredQuitTime();
    if (!quit) return 0;
    // Whole minutes since 1970 on both sides (seconds dropped); a clock now before the quit
    // time was set back, which is no time away.
    const std::int64_t quitMinute = *quit / 60;
    const auto nowMinute = static_cast<std::int64_t>(std::floor(engine::WallClock::Now() / 60.0));
    if (nowMinute <= quitMinute) return 0;
    const std::int64_t minutes = nowMinute - quitMinute;
    std::int64_t hours = minutes / 60;
    if (minutes % 60 >= 30) ++hours;
    return static_cast<int>(std::min<std::int64_t>(hours, kMaxHours));
}

int OffLineCoinTool::OfferedCoin() const {
    if (!engine::Prefs::HasKey(kOfferKey)) return 0;
    return ReadStoredInt("OffLineCoinTool", kOfferKey, {0, 999999, 0});
}

void OffLineCoinTool::StoreOffer(int coin) {
    if (coin <= 0) {
        engine::Prefs::DeleteKey(kOfferKey);
    } else {
        engine::Prefs::SetInt(kOfferKey, coin);
    }
}

}  // namespace game
