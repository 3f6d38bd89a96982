// The recorder's person-like bot runs before every frame of every recorded race: it must
// look at the road, the track elements included, and move its thumb without touching the
// heap. A real race of the shipped data over each element piece.
#include <vector>

#include <gtest/gtest.h>

#include "app/bot/HeadlessGame.h"
#include "app/bot/RaceFlow.h"
#include "engine/core/Time.h"
#include "game/race/GameControl.h"
#include "game/race/RacingWheelModel.h"
#include "game/wheels/WheelPlayer.h"
#include "tests/support/AllocationCounter.h"
#include "tools/airecord/PersonBot.h"

namespace racetools {
namespace {

TEST(PersonBotAllocationTest, ThePersonLikeBotPlaysOverEveryTrackElementWithoutAllocating) {
    // Glider pickup, glide ramp, sand, spring, tilting block, glass, tipping board, loose
    // boards and a bridge between stretches of road (piece ids of the race scene), the end.
    const std::vector<int> track = {0, 29, 0, 30, 0, 31, 0, 32, 0, 33, 0, 34, 0, 35, 0, 36, 0, 51, 0, 1};
    bot::HeadlessGame game(ROLL_DATA_DIR, 3);
    ASSERT_EQ(game.problem(), "");
    game::RacingWheelModel::inst().chosenTrack = track;
    game.BuildLevel(1);
    bot::RaceFlow flow({.rebuildDelay = 1.0, .startOnTap = false});
    PersonBot person(3, game.input(), flow);
    auto frame = [&](bool count) {
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        rolltest::SetAllocationCounting(count);
        flow.BeforeFrame(now);
        person.BeforeFrame(now);
        rolltest::SetAllocationCounting(false);
        game.Frame();
    };
    for (int f = 0; f < 90; ++f) frame(false);
    ASSERT_TRUE(flow.racing());
    frame(false);  // the first look grows the query buffers
    rolltest::ResetAllocationCount();
    float farthest = 0.0f;
    for (int f = 0; f < 45 * 60 && flow.racing(); ++f) {
        frame(true);
        if (const game::WheelPlayer* wheel = game.control()._wheel) farthest = wheel->transform().position().z;
    }
    EXPECT_GT(farthest, 400.0f) << "the race went past every element";
    EXPECT_GT(person.counts().presses, 2);
    EXPECT_EQ(rolltest::AllocationCount(), 0);
    game::RacingWheelModel::inst().chosenTrack.clear();
}

}  // namespace
}  // namespace racetools
