// The race controller's physics step allocates nothing: the camera follow, the ranking sort
// with its UPDATE_RANKING send, and the progress send after the player finished. This
// executable replaces the global operator new to count allocations while a flag is set.

#include <gtest/gtest.h>

#include "game/framework/Message.h"
#include "tests/game/race/GameControlFixture.h"
#include "tests/support/AllocationCounter.h"

namespace game::test {
namespace {

struct Reader {
    int seen = 0;
    void On(const Payload& p) { seen += p.As<std::vector<WheelControl*>>() ? 1 : 0; }
};

using RaceStepAllocationTest = RaceTest;

TEST_F(RaceStepAllocationTest, RankingAndCameraFollowAllocateNothing) {
    WriteLevel(1, {kStraight, kSlope, kEnd});
    SetLevel(1);
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();
    Reader reader;
    Message::AddListener(MsgType::UPDATE_RANKING, Listener::Of(&reader, &Reader::On));
    Message::AddListener(MsgType::UPDATE_PROGRESS_BAR, Listener::Of(&reader, &Reader::On));
    Message::Send(MsgType::RACING_WHEEL_GAME_START, 0);
    Step(10);
    ASSERT_FALSE(gc.onPass);

    // Every path once before counting (the bus keeps its dispatch buffers from then on).
    gc.onPass = true;
    gc.onUpdateProgressBar = true;
    gc.FixedUpdate();
    gc.onPass = false;
    gc.FixedUpdate();

    // Wheels change places between steps, so the sort swaps.
    reader.seen = 0;
    rolltest::ResetAllocationCount();
    rolltest::SetAllocationCounting(true);
    for (int i = 0; i < 50; ++i) {
        WheelControl* last = gc._lstAllGamePlayer.back();
        last->transform().SetPosition(last->transform().position() + glm::vec3(0, 0, 5));
        gc.FixedUpdate();
    }
    gc.onPass = true;  // the player finished: progress only
    for (int i = 0; i < 10; ++i) gc.FixedUpdate();
    rolltest::SetAllocationCounting(false);
    EXPECT_EQ(rolltest::AllocationCount(), 0);
    EXPECT_EQ(reader.seen, 60) << "every step sent the list";
}

}  // namespace
}  // namespace game::test
