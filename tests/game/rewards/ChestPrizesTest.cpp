// The chests' prizes: where the best prize can lie before and after the key video, the
// coin amounts, the best prize exactly once, and which skin is offered as the best prize.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/rewards/ChestPrizes.h"

namespace game {
namespace {

TEST(ChestPrizesTest, TheBestPrizeComesOnceAtItsPlacesAndTheRestAreCoins) {
    struct Case {
        bool watchedKeyVideo;
        std::set<int> places;  // where the best prize may lie, from 0
    };
    const Case cases[] = {{false, {3, 4, 5}}, {true, {3, 4, 5, 6, 7, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watchedKeyVideo ? "after the key video" : "before the key video");
        std::set<int> seen;
        std::set<int> amounts;
        for (std::uint64_t seed = 1; seed <= 400; ++seed) {
            engine::Random::InitState(seed);
            const std::vector<int> prizes = ChestPrizes::Sequence(c.watchedKeyVideo);
            ASSERT_EQ(prizes.size(), 9u);
            ASSERT_EQ(std::count(prizes.begin(), prizes.end(), ChestPrizes::kBestPrize), 1) << "seed " << seed;
            const int place = static_cast<int>(std::find(prizes.begin(), prizes.end(), -1) - prizes.begin());
            EXPECT_TRUE(c.places.contains(place)) << "seed " << seed << ": best prize at " << place;
            seen.insert(place);
            for (int p : prizes) {
                if (p == ChestPrizes::kBestPrize) continue;
                EXPECT_GE(p, 10);
                EXPECT_LE(p, 15);
                amounts.insert(p);
            }
        }
        EXPECT_EQ(seen, c.places) << "every place is reachable";
        EXPECT_EQ(amounts, (std::set<int>{10, 11, 12, 13, 14, 15}));
    }
}

TEST(ChestPrizesTest, TheBestSkinIsNeverTheCollectionTargetAndNoneWhenFewerThanTwoAreLocked) {
    struct Case {
        std::vector<int> notOwned;
        int target;
        std::set<int> offered;  // empty: coins instead
    };
    const Case cases[] = {
        {{}, 0, {}},
        {{5}, 0, {}},             // one locked skin: 200 coins, even when it is not the target
        {{5}, 5, {}},
        {{2, 5}, 5, {2}},
        {{2, 5, 7}, 5, {2, 7}},
        {{2, 5, 7}, 0, {2, 5, 7}},  // no target chosen yet (0 is always owned)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.notOwned.size() << " locked, target " << c.target);
        std::set<int> offered;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            engine::Random::InitState(seed);
            const std::optional<int> skin = ChestPrizes::BestSkin(c.notOwned, c.target);
            if (skin) offered.insert(*skin);
            EXPECT_EQ(skin.has_value(), !c.offered.empty());
        }
        EXPECT_EQ(offered, c.offered);
    }
}

}  // namespace
}  // namespace game
