/*
 * Draws at random where the best prize lies among the coins and which skin it can be.
 */
#include "game/rewards/ChestPrizes.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Random.h"

namespace game {

std::vector<int> ChestPrizes::Sequence(bool watchedKeyVideo) {
    std::vector<int> prizes;
    prizes.reserve(kChests);
    for (int i = 0; i < kChests - 1; ++i) prizes.push_back(engine::Random::Range(kMinCoins, kMaxCoins + 1));
    const int spread = watchedKeyVideo ? 6 : 3;
    // Counted from 0: a draw of 2 gives place 5, the sixth chest. The highest, 5 + 3 = 8, is the
    // end of the eight coins, still valid for insert.
    const int place = engine::Random::Range(0, spread) + kFirstBestPlace;
    prizes.insert(prizes.begin() + place, kBestPrize);
    return prizes;
}

std::optional<int> ChestPrizes::BestSkin(const std::vector<int>& notOwned, int collectTarget) {
    // Two or more leave at least one once the target is out, so the draw below has a range.
    if (notOwned.size() < 2) return std::nullopt;
    std::vector<int> choice = notOwned;
    auto target = std::find(choice.begin(), choice.end(), collectTarget);
    if (target != choice.end()) choice.erase(target);
    const int pick = engine::Random::Range(0, static_cast<int>(choice.size()));
    return choice[static_cast<std::size_t>(pick)];
}

}  // namespace game
