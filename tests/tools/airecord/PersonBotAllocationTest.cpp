// The recorder's person-like bot runs before every frame of every recorded race: it must
// look at the road, the track elements included, and move its thumb without touching the
// heap. A real race of the shipped data over each element piece.
#include <gtest/gtest.h>

#include "game/session/HeadlessGame.h"
#include "game/session/bot/RaceFlow.h"
#include "tests/support/BotElementRace.h"
#include "tools/airecord/PersonBot.h"

namespace racetools {
namespace {

TEST(PersonBotAllocationTest, ThePersonLikeBotPlaysOverEveryTrackElementWithoutAllocating) {
    session::HeadlessGame game(ROLL_DATA_DIR, 3);
    ASSERT_EQ(game.problem(), "");
    bot::RaceFlow flow({.rebuildDelay = 1.0});
    PersonBot person(3, game.input(), flow);
    const rolltest::BotElementRace race = rolltest::RaceEveryElement(game, flow, person);
    ASSERT_TRUE(race.racing);
    EXPECT_GT(race.farthest, 400.0f) << "the race went past every element";
    EXPECT_GT(person.counts().presses, 2);
    EXPECT_EQ(race.allocations, 0);
}

}  // namespace
}  // namespace racetools
