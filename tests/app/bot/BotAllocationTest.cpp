// The bot runs before every frame of every bot race: once the race runs it must look at the
// road and press or release without touching the heap. A real race on the shipped data.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "app/bot/Autoplay.h"
#include "app/bot/HeadlessGame.h"
#include "app/bot/RaceFlow.h"
#include "engine/core/Time.h"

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

namespace bot {
namespace {

TEST(BotAllocationTest, EachPolicyPlaysARunningRaceWithoutAllocating) {
    for (AutoplayPolicy policy : {AutoplayPolicy::Smart, AutoplayPolicy::Hold, AutoplayPolicy::Random}) {
        HeadlessGame game(ROLL_DATA_DIR, 5);
        ASSERT_EQ(game.problem(), "");
        RaceFlow flow({.rebuildDelay = 1.0, .startOnTap = false});
        Autoplay player(policy, 5, game.input(), flow);
        auto frame = [&](bool count) {
            const double now = engine::Time::realtimeSinceStartupAsDouble();
            counting = count;
            flow.BeforeFrame(now);
            player.BeforeFrame(now);
            counting = false;
            game.Frame();
        };
        // The bot starts the race after half a second; two seconds in, it is racing.
        for (int f = 0; f < 90; ++f) frame(false);
        ASSERT_TRUE(flow.racing()) << AutoplayPolicyName(policy);
        allocations = 0;
        int racingFrames = 0;
        for (int f = 0; f < 270 && flow.racing(); ++f, ++racingFrames) frame(true);
        EXPECT_GT(racingFrames, 200) << AutoplayPolicyName(policy);
        EXPECT_EQ(allocations.load(), 0) << AutoplayPolicyName(policy);
    }
}

}  // namespace
}  // namespace bot
