// The bot runs before every frame of every bot race: while the race waits it watches the race
// window's gauge and taps it, and once the race runs it looks at the road and presses or
// releases, all without touching the heap. A real race on the shipped data.

#include <gtest/gtest.h>

#include "game/session/bot/Autoplay.h"
#include "game/session/HeadlessGame.h"
#include "game/session/bot/RaceFlow.h"
#include "engine/core/Time.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/wheels/WheelPlayer.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/BotElementRace.h"

namespace bot {
namespace {

TEST(BotAllocationTest, EachPolicyPlaysARunningRaceWithoutAllocating) {
    for (AutoplayPolicy policy : {AutoplayPolicy::Smart, AutoplayPolicy::Hold, AutoplayPolicy::Random}) {
        session::HeadlessGame game(ROLL_DATA_DIR, 5);
        ASSERT_EQ(game.problem(), "");
        RaceFlow flow({.rebuildDelay = 1.0});
        Autoplay player(policy, 5, game.input(), flow);
        auto frame = [&](bool count) {
            const double now = engine::Time::realtimeSinceStartupAsDouble();
            rolltest::SetAllocationCounting(count);
            flow.BeforeFrame(now);
            player.BeforeFrame(now);
            rolltest::SetAllocationCounting(false);
            game.Frame();
        };
        // Watching the race window's gauge and tapping it to start takes no heap either; two
        // seconds in, it is racing.
        rolltest::ResetAllocationCount();
        int waitingFrames = 0;
        for (int f = 0; f < 90; ++f) {
            const bool waiting = flow.waitingForStart();
            waitingFrames += waiting ? 1 : 0;
            frame(waiting);
        }
        ASSERT_TRUE(flow.racing()) << AutoplayPolicyName(policy);
        EXPECT_GT(waitingFrames, 0) << AutoplayPolicyName(policy);
        EXPECT_EQ(rolltest::AllocationCount(), 0) << AutoplayPolicyName(policy) << ": before the start";
        rolltest::ResetAllocationCount();
        int racingFrames = 0;
        for (int f = 0; f < 270 && flow.racing(); ++f, ++racingFrames) frame(true);
        EXPECT_GT(racingFrames, 200) << AutoplayPolicyName(policy);
        EXPECT_EQ(rolltest::AllocationCount(), 0) << AutoplayPolicyName(policy);
    }
}

TEST(BotAllocationTest, TheSmartBotLooksAtEveryTrackElementWithoutAllocating) {
    session::HeadlessGame game(ROLL_DATA_DIR, 5);
    ASSERT_EQ(game.problem(), "");
    RaceFlow flow({.rebuildDelay = 1.0});
    Autoplay player(AutoplayPolicy::Smart, 5, game.input(), flow);
    const rolltest::BotElementRace race = rolltest::RaceEveryElement(game, flow, player);
    ASSERT_TRUE(race.racing);
    EXPECT_GT(race.farthest, 400.0f) << "the race went past every element";
    EXPECT_EQ(race.allocations, 0);
}

}  // namespace
}  // namespace bot
