// The finish floors' colour walk: its first values, the ninth where the walk turns a
// corner, one full step of movement per call, and a long run that stays on the hue circle
// and goes round it phase by phase.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/track/EndChangdColor.h"

namespace game::test {
namespace {

// Hue in degrees (0-360) of a colour on the hue circle.
double Hue(const Color32& c) {
    const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
    const double hi = std::max({r, g, b}), lo = std::min({r, g, b}), d = hi - lo;
    double h = 0;
    if (d == 0) return 0;
    if (hi == r) h = std::fmod((g - b) / d, 6.0);
    else if (hi == g) h = (b - r) / d + 2;
    else h = (r - g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

TEST(EndChangdColorTest, StartsAtTheCyanBlueOfTheFirstFloorAndTurnsToRedAtTheNinthStep) {
    struct Case {
        int call;  // 1-based
        Color32 expected;
    };
    const std::vector<Case> cases = {
        {1, {0, 190, 255, 255}}, {2, {0, 165, 255, 255}}, {3, {0, 140, 255, 255}},
        {8, {0, 15, 255, 255}},  {9, {10, 0, 255, 255}},  {10, {35, 0, 255, 255}},
    };
    EndChangdColor walk;
    int call = 0;
    for (const Case& c : cases) {
        Color32 got;
        while (call < c.call) {
            got = walk.GetColor();
            ++call;
        }
        EXPECT_EQ(got, c.expected) << "call " << c.call << " gave (" << int(got.r) << ", " << int(got.g) << ", "
                                   << int(got.b) << ", " << int(got.a) << ")";
        EXPECT_EQ(walk.initColor, got) << "the new colour is kept";
    }
}

TEST(EndChangdColorTest, EveryCallMovesTheColourByExactlyOneStepOnTheHueCircle) {
    EndChangdColor walk;
    Color32 previous = walk.initColor;
    const double hueStep = 25.0 * 60.0 / 255.0;  // degrees per call: a 25 step of one channel
    for (int i = 1; i <= 10000; ++i) {
        const Color32 c = walk.GetColor();
        ASSERT_EQ(c.a, 255) << "call " << i;
        ASSERT_EQ(std::max({c.r, c.g, c.b}), 255) << "call " << i;
        ASSERT_EQ(std::min({c.r, c.g, c.b}), 0) << "call " << i;
        const int moved = std::abs(c.r - previous.r) + std::abs(c.g - previous.g) + std::abs(c.b - previous.b);
        ASSERT_EQ(moved, 25) << "call " << i << ": a corner hands the rest of the step to the next channel";
        const double advance = std::fmod(Hue(c) - Hue(previous) + 360.0, 360.0);
        ASSERT_NEAR(advance, hueStep, 1e-6) << "call " << i;
        previous = c;
    }
}

TEST(EndChangdColorTest, GoesRoundThePhasesInOrder) {
    using S = ChangeColorState;
    // (moving channel, rising) of the six phases, starting with green falling.
    const std::vector<std::pair<S, bool>> phases = {{S::G, false}, {S::R, true},  {S::B, false},
                                                    {S::G, true},  {S::R, false}, {S::B, true}};
    EndChangdColor walk;
    std::vector<std::pair<S, bool>> seen = {{walk.colorS, walk.onAdd}};
    for (int i = 0; i < 2000; ++i) {
        walk.GetColor();
        if (seen.back() != std::make_pair(walk.colorS, walk.onAdd)) seen.emplace_back(walk.colorS, walk.onAdd);
    }
    ASSERT_GT(seen.size(), 12u) << "two thousand calls go round several times";
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], phases[i % phases.size()]) << "phase change " << i;
    }
}

TEST(EndChangdColorTest, AChannelLandingExactlyOnABoundHandsOverWithNothingLeft) {
    EndChangdColor walk;
    walk.initColor = {0, 25, 255, 255};  // green falls to exactly 0
    EXPECT_EQ(walk.GetColor(), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(walk.colorS, ChangeColorState::R);
    EXPECT_TRUE(walk.onAdd);
    EXPECT_EQ(walk.GetColor(), (Color32{25, 0, 255, 255}));

    walk.initColor = {230, 0, 255, 255};  // red rises to exactly 255
    EXPECT_EQ(walk.GetColor(), (Color32{255, 0, 255, 255}));
    EXPECT_EQ(walk.colorS, ChangeColorState::B);
    EXPECT_FALSE(walk.onAdd);
    EXPECT_EQ(walk.GetColor(), (Color32{255, 0, 230, 255}));
}

TEST(EndChangdColorTest, WithNoChannelAtTheBoundOnlyTheDirectionFlips) {
    EndChangdColor walk;
    walk.initColor = {100, 10, 100, 255};  // off the circle: nothing else is at 0
    EXPECT_EQ(walk.GetColor(), (Color32{100, 0, 100, 255}));
    EXPECT_EQ(walk.colorS, ChangeColorState::G);
    EXPECT_TRUE(walk.onAdd);
    EXPECT_EQ(walk.GetColor(), (Color32{100, 25, 100, 255}));
}

}  // namespace
}  // namespace game::test
