#pragma once
// UpgradeChoice: which upgrade a thrifty player buys between races. Of the two that make
// the wheel faster (acceleration and top speed) it takes the cheaper next level that its
// coins cover, acceleration when both cost the same, one purchase at a time while coins
// last. It never buys offline income: the bots never leave the game, so that upgrade would
// earn them nothing. Pure; the bots read the state from the race model and the profile.
#include <optional>
#include <span>

namespace bot {

enum class Upgrade {
    Acceleration,  // the race window's btnAddSpeed
    TopSpeed,      // btnSpeed
};

// One upgrade as the player sees it: its level, its last level and the price of each level.
struct UpgradeState {
    int level = 0;
    int cap = 0;
    std::span<const int> prices;  // price of going from level n to n + 1 at index n

    // The price of the next level; nothing at the cap or past the price list.
    std::optional<int> NextPrice() const;
};

// The upgrade to buy with `gold` coins, or nothing when neither next level is affordable.
std::optional<Upgrade> ThriftyChoice(int gold, const UpgradeState& acceleration, const UpgradeState& topSpeed);

// The two upgrades of the profile now: stored levels (limited by the tuning's caps, as the
// race window shows them) and the tuning's prices.
UpgradeState AccelerationNow();
UpgradeState TopSpeedNow();

}  // namespace bot
