// The charge bar: a pickup sets the target at once and fills the bar 0.8 s later in eight
// frame steps; two pickups within 0.8 s both animate and end on the last target; the final
// acceleration drains the bar over its duration and hides it; a new race clears it.
#include <gtest/gtest.h>

#include "engine/ui/GImage.h"
#include "game/hud/ChargeBar.h"
#include "game/ui/generated/UIAerateProgressBar.h"
#include "tests/game/hud/HudFixture.h"

namespace game::test {
namespace {

class ChargeBarTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        TapStart();
        Frame();
        Race().aerateNum = 4;
    }
    static UIAerateProgressBar* Bar() { return Main()->aerateProgressBar; }
    static float Fill() { return Bar()->progressBar->fillAmount(); }
    static float Target() { return Bar()->progressBarBG->fillAmount(); }
    // The player collects one more pickup.
    static void Pickup() {
        ++Race().aerateGet;
        Message::Send(MsgType::GET_AERATE);
    }
};

TEST_F(ChargeBarTest, APickupSetsTheTargetAtOnceAndFillsInEightStepsAfterTheDelay) {
    EXPECT_FALSE(Bar()->visible()) << "hidden until the first pickup";
    Pickup();
    EXPECT_TRUE(Bar()->visible());
    EXPECT_FLOAT_EQ(Target(), 0.25f);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    RunFor(ChargeBar::kFillDelay - 0.05);
    EXPECT_FLOAT_EQ(Fill(), 0.0f) << "nothing moves before the delay";
    std::vector<float> seen;
    for (int i = 0; i < 20; ++i) {
        Frame();
        if (seen.empty() || seen.back() != Fill()) seen.push_back(Fill());
    }
    const std::vector<float> steps = {0.0f,      0.03125f, 0.0625f,  0.09375f, 0.125f,
                                      0.15625f, 0.1875f,  0.21875f, 0.25f};
    ASSERT_GE(seen.size(), 8u);
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_FLOAT_EQ(seen[i], steps[steps.size() - seen.size() + i]) << i;
    EXPECT_FALSE(Window()->chargeBar().filling());
}

TEST_F(ChargeBarTest, TwoPickupsWithinTheDelayBothAnimateAndEndOnTheLastTarget) {
    Pickup();
    RunFor(0.3);
    Pickup();
    EXPECT_FLOAT_EQ(Target(), 0.5f) << "the target follows the second pickup at once";
    RunFor(0.74);  // about 1.05 s from the first pickup: its fill has run, the second one's waits
    EXPECT_FLOAT_EQ(Fill(), 0.25f) << "the first pickup's fill is shown";
    RunFor(0.5);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_FLOAT_EQ(Window()->chargeBar().ends(), 0.5f);
}

TEST_F(ChargeBarTest, TheFinalAccelerationDrainsTheBarAndHidesIt) {
    Pickup();
    Pickup();
    RunFor(0.3);  // still filling
    Message::Send(MsgType::USE_AERATE, 1.0f);
    EXPECT_FLOAT_EQ(Target(), 0.0f);
    Frame();
    EXPECT_NEAR(Fill(), 0.5f, 0.03f) << "the fill under way jumps to its target and drains from there";
    RunFor(0.5);
    EXPECT_NEAR(Fill(), 0.25f, 0.03f);
    RunFor(1.0);  // past the pickups' fill time: nothing refills the drained bar
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FALSE(Bar()->visible());
}

TEST_F(ChargeBarTest, ANewRaceHidesAndClearsTheBar) {
    Pickup();
    RunFor(1.2);
    Window()->OnClickClose();
    EXPECT_FALSE(Bar()->visible());
    RunFor(0.2);
    TapStart();
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FLOAT_EQ(Target(), 0.0f);
}

}  // namespace
}  // namespace game::test
