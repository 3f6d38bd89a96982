#pragma once
// SkinDraw: the skin window's random draw over the locked rows. Each step highlights a row
// other than the one before (a draw over n - 1 rows; a repeat moves to the last row), so
// every step is uniform over the other rows and the final row is fair over all of them.
#include <array>

namespace game {

struct SkinDraw {
    static constexpr int aniNum = 15;               // highlights of one draw
    static constexpr float startAniTime = 0.02f;    // seconds; grows before the first wait
    static constexpr float dijiancanshu = 1.3f;     // step-time growth factor

    // The first highlighted row of a draw over `n` locked rows (0 when n < 1).
    static int First(int n);
    // The row highlighted after `previous`, never `previous` itself when n > 1.
    static int Next(int previous, int n);
    // The rows of one whole draw, from First through aniNum steps of Next; the last one is
    // the row won.
    static std::array<int, aniNum> Highlights(int n);
};

}  // namespace game
