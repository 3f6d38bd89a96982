// A bot looks at the ad card every frame it is up, and taps its close button, without
// touching the heap.
#include "tests/game/services/ads/AdScreenFixture.h"

#include "game/session/bot/AdCardHand.h"
#include "tests/support/AllocationCounter.h"

namespace game::test {
namespace {

TEST_F(AdScreenTest, WaitingForTheAdAndTappingItsCloseButtonAllocateNothing) {
    AdLabor::ShowInterAd(kInterstitial, false);
    RunUntil([] { return bot::SeeAdCard().up; }, 1);
    ASSERT_TRUE(bot::SeeAdCard().up);
    int frames = 0;
    rolltest::ResetAllocationCount();
    for (; frames < 10 * 45 && bot::SeeAdCard().up; ++frames) {
        rolltest::SetAllocationCounting(true);
        bot::GetThroughAd(game_->input());
        rolltest::SetAllocationCounting(false);
        Frame();
    }
    EXPECT_FALSE(bot::SeeAdCard().up) << "the tap closed it";
    EXPECT_GT(frames, 200);
    EXPECT_EQ(rolltest::AllocationCount(), 0);
}

}  // namespace
}  // namespace game::test
