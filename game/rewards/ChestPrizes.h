#pragma once
// ChestPrizes: what the nine key chests hold, drawn when the chest window opens. The k-th
// chest the player opens (whichever one is tapped) gets entry k of the sequence: eight coin
// amounts and, at one place, the best prize (a skin, or coins when no skin can be offered).
#include <optional>
#include <vector>

namespace game {

struct ChestPrizes {
    static constexpr int kChests = 9;
    static constexpr int kBestPrize = -1;     // the sequence's mark of the best prize
    static constexpr int kMinCoins = 10;      // coin chests hold kMinCoins..kMaxCoins
    static constexpr int kMaxCoins = 15;
    static constexpr int kBestCoins = 200;    // the best prize when no skin can be offered
    static constexpr int kFirstBestPlace = 3; // the best prize is never among the first three

    // Eight coin amounts and one kBestPrize at place 3 + a draw in [0, 3), or [0, 6) once the
    // player has watched the key video (so more keys can reach it).
    static std::vector<int> Sequence(bool watchedKeyVideo);

    // The skin offered as the best prize: a random one of `notOwned` other than the finish
    // window's collection target; none when fewer than two skins are not owned.
    static std::optional<int> BestSkin(const std::vector<int>& notOwned, int collectTarget);
};

}  // namespace game
