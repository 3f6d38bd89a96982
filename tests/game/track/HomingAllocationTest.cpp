// The homing step runs every physics step on every live particle of an effect: it must
// work in the buffer made when the effect was created and never touch the heap.
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effects/ParticleSystem.h"
#include "game/track/ParticleEndPosFixer.h"
#include "tests/game/track/TrackFixture.h"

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

using HomingAllocationTest = TrackTest;

TEST_F(HomingAllocationTest, TheHomingStepDoesNotAllocate) {
    engine::GameObject* go = engine::GameObject::Create("Burst");
    auto* system = go->AddComponent<engine::ParticleSystem>();
    system->rateOverTime = 0.0f;
    system->maxParticles = 200;
    auto* fixer = go->AddComponent<ParticleEndPosFixer>();
    fixer->ani = engine::LifeCurve{{{0.0f, 0.0f}, {0.5f, 0.3f}, {1.0f, 1.0f}}};
    fixer->timeDelay = 0.1f;
    fixer->TestInitPos(engine::GameObject::Create("Wheel"));

    std::vector<engine::Particle> particles(150);
    for (std::size_t i = 0; i < particles.size(); ++i) {
        particles[i].position = {static_cast<float>(i), 1, 0};
        particles[i].velocity = {0, 1, 0};
        particles[i].startLifetime = 1.0f;
        particles[i].remainingLifetime = 0.2f + 0.005f * static_cast<float>(i);  // free and homing alike
    }
    system->SetParticles(particles);
    fixer->FixedUpdate();  // warm-up

    allocations = 0;
    counting = true;
    for (int i = 0; i < 10; ++i) fixer->FixedUpdate();
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(fixer->arrCount, 150);
}

}  // namespace
}  // namespace game::test
