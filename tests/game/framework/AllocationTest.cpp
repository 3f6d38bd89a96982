// Sends and timer ticks in steady state must not touch the heap: they run every frame
// and every physics step. Counts global allocations around the hot calls.

#include <gtest/gtest.h>

#include "game/framework/Message.h"
#include "game/framework/TimeManager.h"
#include "FrameworkTest.h"
#include "tests/support/AllocationCounter.h"

namespace game::test {
namespace {

struct Relay {
    int received = 0;
    void OnOuter(const Payload& p) {
        received += static_cast<int>(p.Int());
        Message::Send(MsgType::USE_AERATE, 0.5f);  // one nested level
    }
    void OnInner(const Payload&) { ++received; }
    void Tick() { ++received; }
};

using AllocationTest = FrameworkTest;

TEST_F(AllocationTest, SendWithoutTraceDoesNotAllocate) {
    Relay relays[10];
    for (Relay& r : relays) {
        Message::AddListener(MsgType::REACH_END_ACCELERATE, Listener::Of(&r, &Relay::OnOuter));
        Message::AddListener(MsgType::USE_AERATE, Listener::Of(&r, &Relay::OnInner));
    }
    Message::Send(MsgType::REACH_END_ACCELERATE, 1);  // first send sizes the snapshot buffers
    EXPECT_EQ(rolltest::AllocationsOf([] {
                  for (int i = 0; i < 100; ++i) Message::Send(MsgType::REACH_END_ACCELERATE, i & 3);
                  Message::Send(MsgType::GET_AERATE);  // no listeners
              }),
              0);
    EXPECT_GT(relays[0].received, 100);
}

TEST_F(AllocationTest, TimerTickDoesNotAllocate) {
    Relay r;
    for (int i = 0; i < 200; ++i) TimeManager::Add(0.02f * static_cast<float>(1 + i % 5), Callback::Of(&r, &Relay::Tick), true);
    TimeManager::Update(1.0f);  // everything fires once: the firing list reaches full size
    EXPECT_EQ(rolltest::AllocationsOf([] {
                  for (int i = 0; i < 100; ++i) TimeManager::Update(0.02f);
              }),
              0);
    EXPECT_GT(r.received, 200);
}

}  // namespace
}  // namespace game::test
