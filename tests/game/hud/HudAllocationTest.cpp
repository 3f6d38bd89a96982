// The race window follows a running race without allocating: the ranking board and the
// progress icons take every physics step's UPDATE_RANKING and UPDATE_PROGRESS_BAR, and
// build a row's text only when another wheel takes that row. This executable replaces the
// global operator new to count allocations while a flag is set.
#include <gtest/gtest.h>

#include "engine/ui/GTextField.h"
#include "game/wheels/WheelControl.h"
#include "tests/game/hud/HudFixture.h"
#include "tests/support/AllocationCounter.h"

namespace game::test {
namespace {

using HudAllocationTest = HudTest;

TEST_F(HudAllocationTest, RankingAndProgressStepsAllocateNothingWhileTheOrderHolds) {
    TapStart();
    RunFor(3.0);  // well under way: the board has shown every row
    ASSERT_FALSE(Race().onPass) << "the race still runs";
    std::vector<WheelControl*>& wheels = Race()._lstAllGamePlayer;
    // Once each, so the bus has its dispatch buffers.
    Message::Send(MsgType::UPDATE_RANKING, Payload::Ref(wheels));
    Message::Send(MsgType::UPDATE_PROGRESS_BAR, Payload::Ref(wheels));
    const long allocations = rolltest::AllocationsOf([&] {
        for (int i = 0; i < 50; ++i) {
            Message::Send(MsgType::UPDATE_RANKING, Payload::Ref(wheels));
            Message::Send(MsgType::UPDATE_PROGRESS_BAR, Payload::Ref(wheels));
        }
    });
    EXPECT_EQ(allocations, 0);

    // An overtake changes two rows, once; the steps after it allocate nothing again.
    std::swap(wheels[0], wheels[1]);
    Message::Send(MsgType::UPDATE_RANKING, Payload::Ref(wheels));
    EXPECT_EQ(Window()->board().row(0)->text(), "1." + wheels[0]->names);
    EXPECT_EQ(Window()->board().row(1)->text(), "2." + wheels[1]->names);
    EXPECT_EQ(rolltest::AllocationsOf([&] { Message::Send(MsgType::UPDATE_RANKING, Payload::Ref(wheels)); }), 0);
    std::swap(wheels[0], wheels[1]);
}

}  // namespace
}  // namespace game::test
