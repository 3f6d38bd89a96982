/*
 * Picks random row indices, none equal to the one before it.
 */
#include "game/rewards/SkinDraw.h"

#include "engine/core/Random.h"

namespace game {

int SkinDraw::First(int n) { return n < 1 ? 0 : engine::Random::Range(0, n); }

int SkinDraw::Next(int previous, int n) {
    if (n < 2) return 0;
    const int next = engine::Random::Range(0, n - 1);
    // With n = 4 and previous = 1 the draw gives 0 to 2, and a 1 becomes 3.
    return next == previous ? n - 1 : next;
}

std::array<int, SkinDraw::aniNum> SkinDraw::Highlights(int n) {
    std::array<int, aniNum> rows{};
    int row = First(n);
    for (int& r : rows) {
        row = Next(row, n);
        r = row;
    }
    return rows;
}

}  // namespace game
