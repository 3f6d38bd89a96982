/*
 * Builds a snapshot of each upgrade from the race model and picks the next purchase from two such
 * snapshots. AccelerationNow and TopSpeedNow go through StateOf, and ThriftyChoice compares what
 * NextPrice yields for each. No coins are spent and no level changes here.
 */
#include "game/session/bot/UpgradeChoice.h"

#include <algorithm>

#include "game/race/RacingWheelModel.h"

namespace bot {

std::optional<int> UpgradeState::NextPrice() const {
    // The tighter limit wins: with cap 5 but three prices, level 2 still has a price and level 3
    // has none.
    if (level < 0 || level >= cap || static_cast<std::size_t>(level) >= prices.size()) return std::nullopt;
    return prices[static_cast<std::size_t>(level)];
}

std::optional<Upgrade> ThriftyChoice(int gold, const UpgradeState& acceleration, const UpgradeState& topSpeed) {
    const std::optional<int> accelerationPrice = acceleration.NextPrice();
    const std::optional<int> topSpeedPrice = topSpeed.NextPrice();
    const bool accelerationAffordable = accelerationPrice && *accelerationPrice <= gold;
    const bool topSpeedAffordable = topSpeedPrice && *topSpeedPrice <= gold;
    // With 100 coins and prices 80 and 60 this test fails and top speed is bought; at 60 and 60
    // acceleration wins.
    if (accelerationAffordable && (!topSpeedAffordable || *accelerationPrice <= *topSpeedPrice)) {
        return Upgrade::Acceleration;
    }
    if (topSpeedAffordable) return Upgrade::TopSpeed;
    return std::nullopt;
}

namespace {

UpgradeState StateOf(std::string_view key, int cap, const std::vector<int>& prices) {
    const int stored = game::RacingWheelModel::StoredUpgradeLevel(key);
    // A stored 7 under cap 5 becomes 5, so NextPrice is empty; a negative cap counts as 0 here.
    // The span only borrows the model's price list.
    return {.level = std::min(stored, std::max(cap, 0)), .cap = cap, .prices = prices};
}

}  // namespace

UpgradeState AccelerationNow() {
    const game::RacingWheelModel& model = game::RacingWheelModel::inst();
    return StateOf(game::RacingWheelModel::kAddSpeedLevelKey, model.addSpeedLevel, model.ADD_SPEED_COIN);
}

UpgradeState TopSpeedNow() {
    const game::RacingWheelModel& model = game::RacingWheelModel::inst();
    return StateOf(game::RacingWheelModel::kMaxSpeedLevelKey, model.maxSpeedLevel, model.ADD_MAX_SPEED_COIN);
}

}  // namespace bot
