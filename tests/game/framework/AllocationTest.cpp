// Sends and timer ticks in steady state must not touch the heap: they run every frame
// and every physics step. Counts global allocations around the hot calls.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "game/framework/Message.h"
#include "game/framework/TimeManager.h"
#include "FrameworkTest.h"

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

// Allocations made by `fn`.
template <class F>
long AllocationsOf(F&& fn) {
    allocations = 0;
    counting = true;
    fn();
    counting = false;
    return allocations.load();
}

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
    EXPECT_EQ(AllocationsOf([] {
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
    EXPECT_EQ(AllocationsOf([] {
                  for (int i = 0; i < 100; ++i) TimeManager::Update(0.02f);
              }),
              0);
    EXPECT_GT(r.received, 200);
}

}  // namespace
}  // namespace game::test
