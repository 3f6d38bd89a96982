// The seeded random source: same seed, same draws; ranges stay inside their bounds.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace engine {
namespace {

std::vector<int> Draws(std::uint64_t seed) {
    // Seeding inside the function makes each call independent of draws made earlier.
    Random::InitState(seed);
    std::vector<int> out;
    for (int i = 0; i < 64; ++i) out.push_back(Random::Range(0, 1000));
    return out;
}

TEST(RandomTest, ASeedReplaysTheSameDrawsAndAnotherSeedDoesNot) {
    EXPECT_EQ(Draws(7), Draws(7));
    // Across 64 draws from a thousand values, two different sequences have next to no chance of
    // matching by accident.
    EXPECT_NE(Draws(7), Draws(8));
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBoundAndReachTheLower) {
    struct Case {
        int lo, hi;
    };
    // The last range is wider than an int can count, so it checks that the width does not
    // overflow.
    for (Case c : {Case{0, 2}, Case{-3, 3}, Case{5, 6}, Case{-2147483647, 2147483647}}) {
        Random::InitState(3);
        bool sawLower = false;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            sawLower |= v == c.lo;
        }
        // The difference is taken in long long for the same reason. Only ranges of up to six
        // values are sure enough to hit their lower bound in 2000 draws.
        if (c.hi - static_cast<long long>(c.lo) <= 6) {
            EXPECT_TRUE(sawLower) << c.lo << ".." << c.hi;
        }
    }
}

TEST(RandomTest, AnEmptyOrReversedIntegerRangeGivesItsLowerBound) {
    EXPECT_EQ(Random::Range(4, 4), 4);
    // A reversed range gives the first argument, not the smaller one.
    EXPECT_EQ(Random::Range(9, 2), 9);
}

TEST(RandomTest, FloatRangesStayInsideBothBounds) {
    Random::InitState(11);
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        // Float ranges may return the upper bound itself, unlike the integer ones.
        ASSERT_LE(v, 2.5f);
        float u = Random::Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

}  // namespace
}  // namespace engine
