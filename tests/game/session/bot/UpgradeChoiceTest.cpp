// What a thrifty player buys between races: the cheaper affordable next level of
// acceleration and top speed, acceleration on a tie, nothing at the caps or when short.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/session/bot/UpgradeChoice.h"

namespace bot {
namespace {

// The price at index n is the cost of going from level n to n + 1. At levels 1 and 1 acceleration
// asks 110 and top speed 105, so 500 gold buys top speed, while at levels 0 and 0 the 100 for
// acceleration beats 120.
TEST(UpgradeChoice, TheCheaperAffordableNextLevel) {
    const std::vector<int> accelerationPrices{100, 110, 130};
    const std::vector<int> topSpeedPrices{120, 105, 150};
    const struct {
        const char* name;
        int gold;
        int accelerationLevel;
        int topSpeedLevel;
        std::optional<Upgrade> bought;
    } cases[] = {
        {"short of both", 99, 0, 0, std::nullopt},
        {"exactly the cheaper price", 100, 0, 0, Upgrade::Acceleration},
        {"both affordable: the cheaper", 500, 0, 0, Upgrade::Acceleration},
        {"top speed is cheaper at its level", 500, 1, 1, Upgrade::TopSpeed},
        {"only the dearer one is affordable", 112, 2, 1, Upgrade::TopSpeed},
        {"acceleration at its cap", 500, 3, 1, Upgrade::TopSpeed},
        {"both at their caps", 100000, 3, 3, std::nullopt},
        {"past the price list counts as the cap", 100000, 7, 9, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cap of 3 equals the length of both price lists, so levels 7 and 9 lie past both and
        // must give no purchase rather than index beyond the end.
        const UpgradeState acceleration{c.accelerationLevel, 3, accelerationPrices};
        const UpgradeState topSpeed{c.topSpeedLevel, 3, topSpeedPrices};
        EXPECT_EQ(ThriftyChoice(c.gold, acceleration, topSpeed), c.bought);
    }
}

TEST(UpgradeChoice, EqualPricesBuyAcceleration) {
    const std::vector<int> prices{200, 200};
    // The 200 gold matches both prices exactly, so the tie and the "just enough" boundary are
    // checked in one call.
    EXPECT_EQ(ThriftyChoice(200, {0, 2, prices}, {0, 2, prices}), Upgrade::Acceleration);
}

TEST(UpgradeChoice, ACapBelowThePriceListEndsTheUpgrade) {
    const std::vector<int> prices{10, 20, 30, 40};
    // At level 2 of 2 the list still holds a price of 30, but the cap wins; one level lower, index
    // 1 gives 20.
    EXPECT_EQ(UpgradeState({2, 2, prices}).NextPrice(), std::nullopt);
    EXPECT_EQ(UpgradeState({1, 2, prices}).NextPrice(), 20);
}

}  // namespace
}  // namespace bot
