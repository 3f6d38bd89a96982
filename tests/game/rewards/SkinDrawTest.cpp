// The skin window's random draw: a highlight never stays on the same row, and the row won
// is fair over the locked rows whatever their number.
#include <map>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/rewards/SkinDraw.h"

namespace game {
namespace {

TEST(SkinDrawTest, HighlightsMoveEveryStepAndStayOnTheLockedRows) {
    for (int n : {2, 3, 7}) {
        for (std::uint64_t seed = 1; seed <= 50; ++seed) {
            engine::Random::InitState(seed);
            const auto rows = SkinDraw::Highlights(n);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                ASSERT_GE(rows[i], 0);
                ASSERT_LT(rows[i], n);
                if (i > 0) {
                    ASSERT_NE(rows[i], rows[i - 1]) << "n " << n << ", seed " << seed << ", step " << i;
                }
            }
        }
    }
}

TEST(SkinDrawTest, TheRowWonIsFairOverTheLockedRows) {
    // 6000 draws each: a row's share stays within 20 % of the even share (about six
    // standard deviations for n = 7), and the last row, reached only through repeats, too.
    constexpr int kDraws = 6000;
    for (int n : {2, 3, 7}) {
        SCOPED_TRACE(::testing::Message() << n << " locked rows");
        std::map<int, int> won;
        engine::Random::InitState(2024);
        for (int i = 0; i < kDraws; ++i) ++won[SkinDraw::Highlights(n).back()];
        ASSERT_EQ(static_cast<int>(won.size()), n);
        const double even = static_cast<double>(kDraws) / n;
        for (const auto& [row, count] : won) EXPECT_NEAR(count, even, even * 0.2) << "row " << row;
    }
}

}  // namespace
}  // namespace game
