// A race in steady state must not touch the heap in the wheel code: it runs every frame
// and every physics step for four wheels. Counts global allocations around the hot calls.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/game/wheels/WheelFixture.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// The replacement pair is malloc/free underneath; GCC's inliner cannot see that they
// match and warns at every delete in this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace game::test {
namespace {

template <class F>
long AllocationsOf(F&& fn) {
    allocations = 0;
    counting = true;
    fn();
    counting = false;
    return allocations.load();
}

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

    ASSERT_GT(AllocationsOf([] { std::vector<int> probe(3); }), 0) << "the counter sees allocations";
    const long frames = AllocationsOf([&] { Frame(50); });
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(player->_wheelState, WheelState::MAX);
    EXPECT_EQ(ModelScale(*player), kMinScale) << "held back by the bar all along";
    EXPECT_GT(mainCamera->fieldOfView, 60.0f);
}

}  // namespace
}  // namespace game::test
