// The homing step runs every physics step on every live particle of an effect: it must
// work in the buffer made when the effect was created and never touch the heap.
#include <vector>

#include <gtest/gtest.h>

#include "engine/effects/ParticleSystem.h"
#include "game/track/ParticleEndPosFixer.h"
#include "tests/game/track/TrackFixture.h"
#include "tests/support/AllocationCounter.h"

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

    rolltest::ResetAllocationCount();
    rolltest::SetAllocationCounting(true);
    for (int i = 0; i < 10; ++i) fixer->FixedUpdate();
    rolltest::SetAllocationCounting(false);
    EXPECT_EQ(rolltest::AllocationCount(), 0);
    EXPECT_EQ(fixer->arrCount, 150);
}

}  // namespace
}  // namespace game::test
