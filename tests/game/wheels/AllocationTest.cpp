// A race in steady state must not touch the heap in the wheel code: it runs every frame
// and every physics step for four wheels. Counts global allocations around the hot calls.

#include "tests/game/wheels/WheelFixture.h"
#include "tests/support/AllocationCounter.h"

namespace game::test {
namespace {

class WheelAllocationTest : public WheelFixture {};

TEST_F(WheelAllocationTest, RacingFramesAllocateNothing) {
    Floor(9);
    Floor(10);
    // The player holds but a bar keeps it from growing: the scenery query runs every frame.
    SceneBar(9, {0.0f, 1.5f, 0.0f});
    WheelPlayer* player = Player({0.0f, 0.48f, 0.0f});
    AiData path;
    path.lstAllStep = {{1.0f, 0}, {900.0f, 1}};
    WheelAi* ai = Ai(1, {-1.4f, 0.48f, 40.0f}, path);
    player->_rigidBody->isKinematic = true;
    ai->_speedUp = 5.0f;
    player->GameStart(1);
    ai->GameStart(1);
    pointer->Press();
    Seconds(1.0f);  // buffers grow, the start boost ends
    EXPECT_GT(ai->slowDownLevel, 0) << "the rubber band ran";
    // Tweens updated every frame from here: the AI's final run and the zoom-out.
    ai->EndPosAcceleration();
    player->CameraFieldOfViewFar();
    Frame(2);

    ASSERT_GT(rolltest::AllocationsOf([] { std::vector<int> probe(3); }), 0) << "the counter sees allocations";
    const long frames = rolltest::AllocationsOf([&] { Frame(50); });
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(player->_wheelState, WheelState::MAX);
    EXPECT_EQ(ModelScale(*player), kMinScale) << "held back by the bar all along";
    EXPECT_GT(mainCamera->fieldOfView, 60.0f);
}

}  // namespace
}  // namespace game::test
