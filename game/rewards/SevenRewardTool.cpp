/*
 * Decides whether the daily reward can be paid, and pays it. The state is the cycle count and last
 * claim day held by CharModel, plus the claim second in Prefs; IsRewardDue reads the last two and
 * Claim rewrites all three. Claim does not ask IsRewardDue itself, so callers have to know that
 * the reward is due.
 */
#include "game/rewards/SevenRewardTool.h"

#include <charconv>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "game/framework/TimeTool.h"
#include "game/framework/WindowManager.h"
#include "game/framework/startup/GlobalData.h"
#include "game/rewards/OffLineWindow.h"
#include "game/services/ads/ADTrader.h"

namespace game {

std::optional<std::int64_t> SevenRewardTool::ClaimTime() const {
    if (!engine::Prefs::HasKey(kClaimTimeKey)) return std::nullopt;
    const std::string stored = engine::Prefs::GetString(kClaimTimeKey);
    std::int64_t seconds = 0;
    const char* end = stored.data() + stored.size();
    const auto [ptr, ec] = std::from_chars(stored.data(), end, seconds);
    // from_chars stops at the first character that is no digit, so "123abc" would pass as 123
    // without the test against the end.
    if (ec != std::errc() || ptr != end || seconds < 0) {
        engine::Log::Warnf("@SevenRewardTool stored {} \"{}\" is no time; the day of the last claim decides alone",
                           kClaimTimeKey, stored.substr(0, 40));
        return std::nullopt;
    }
    return seconds;
}

bool SevenRewardTool::IsRewardDue() const {
    const double now = engine::WallClock::Now();
    // Compared for inequality, not order, because the day of the year falls from 365 to 1 at New
    // Year.
    if (CharModel::inst().lastRewardDay() == TimeTool::LocalTime(now).DayOfYear()) return false;
    const std::optional<std::int64_t> last = ClaimTime();
    return !last || now >= static_cast<double>(*last);
}

bool SevenRewardTool::IsGetReward() const { return IsRewardDue() && ADTrader::inst().IsAvaiable(kVideoScene); }

int SevenRewardTool::TodayIndex() const {
    CharModel& profile = CharModel::inst();
    const int count = profile.rewardDayCount();
    // Claim wraps the count itself, so this catches only stored values outside 0 to 6.
    if (count >= static_cast<int>(GlobalData::DAY_REWARD.size()) || count < 0) {
        engine::Log::Warnf("@SevenRewardTool stored {} {} is past the seven days; the cycle starts again at day 1",
                           CharModel::kRewardDayCountKey, count);
        profile.UpdateRewardDayCount(0);
        return 0;
    }
    return count;
}

int SevenRewardTool::DayAmount(int index) {
    if (index < 0 || index >= static_cast<int>(GlobalData::DAY_REWARD.size())) return 0;
    return GlobalData::DAY_REWARD[static_cast<std::size_t>(index)];
}

int SevenRewardTool::Claim(int scale) {
    // Read before the count moves on, otherwise the next day's amount would be paid.
    const int day = TodayIndex();
    const int amount = DayAmount(day) * scale;
    const double now = engine::WallClock::Now();
    // Has to stand before the first write below, and stays open until the return.
    engine::PrefsBatch batch;
    CharModel& profile = CharModel::inst();
    const int next = day + 1;
    // Index 6 gives 7, which wraps to 0; index 2 simply gives 3.
    profile.UpdateRewardDayCount(next >= static_cast<int>(GlobalData::DAY_REWARD.size()) ? 0 : next);
    profile.UpdateLastRewardTime(TimeTool::LocalTime(now).DayOfYear());
    // Rounded down so that the stored second is never ahead of the claim: 1000.7 is kept as 1000.
    engine::Prefs::SetString(kClaimTimeKey, fmt::format("{}", static_cast<std::int64_t>(std::floor(now))));
    profile.AddGold(amount);
    return amount;
}

void SevenRewardTool::OfferWhenDue() const {
    // The install's first session belongs to the first races and the race window's first-time
    // hint; the daily reward greets the player from the next start on.
    if (CharModel::inst().isFirstAwake() || !IsRewardDue()) return;
    if (WindowManager::IsOpened(WindowId::LB_SEVENT_REWARD) || WindowManager::IsOpening(WindowId::LB_SEVENT_REWARD))
        return;
    if (OffLineWindow::IsShowingOffer()) return;
    WindowManager::Open(WindowId::LB_SEVENT_REWARD);
}

}  // namespace game
