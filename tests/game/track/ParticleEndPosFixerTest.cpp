// Homing particles: free flight before the pull starts, the pull along the curve from the
// reconstructed free path onto the target, arrival when the curve reaches 1 (no division by
// zero there), and the component's buffer, space and guards.
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/effects/ParticleSystem.h"
#include "game/track/ParticleEndPosFixer.h"
#include "tests/game/track/TrackFixture.h"

namespace game::test {
namespace {

using engine::LifeCurve;
using engine::Particle;

LifeCurve Linear() { return LifeCurve{{{0.0f, 0.0f}, {1.0f, 1.0f}}}; }

Particle MakeParticle(const glm::vec3& position, const glm::vec3& velocity, float startLifetime, float remaining) {
    Particle p;
    p.position = position;
    p.velocity = velocity;
    p.angularVelocity = 90.0f;
    p.startLifetime = startLifetime;
    p.remainingLifetime = remaining;
    return p;
}

TEST(ParticleHomingTest, OneStepOfOneParticle) {
    const glm::vec3 target(10, 0, 0);
    struct Case {
        const char* name;
        Particle particle;
        float timeDelay;
        LifeCurve ani;
        bool homing;        // velocity and spin zeroed
        glm::vec3 expected; // position after the step
    };
    const std::vector<Case> cases = {
        // 0.2 s free flight of 1 s; at 0.1 s of age the pull has not begun.
        {"free_flight", MakeParticle({0, 2, 0}, {0, 5, 0}, 1.0f, 0.9f), 0.2f, Linear(), false, {0, 2, 0}},
        // Half-way with the linear curve: the free path sits at (0, 2, 0) (progress 0.48 before
        // the step put the particle at 0.52 x free + 0.48 x target), now half-way to the target.
        {"pulled_half_way", MakeParticle({4.8f, 1.04f, 0}, {0, 5, 0}, 1.0f, 0.5f), 0.0f, Linear(), true, {5, 1, 0}},
        // The same with the homing span shortened by timeDelay: progress (0.8 - 0.4) / 0.8 = 0.5 now
        // and 0.475 before; 0.525 x (0, 2, 0) + 0.475 x target.
        {"span_after_time_delay", MakeParticle({4.75f, 1.05f, 0}, {1, 1, 1}, 1.0f, 0.4f), 0.2f, Linear(), true,
         {5, 1, 0}},
        // A curve that reaches 1 early: the particle is on the target from then on.
        {"curve_at_one", MakeParticle({9, 1, 0}, {0, 5, 0}, 1.0f, 0.3f), 0.0f,
         LifeCurve{{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}}}, true, target},
        // No span left to home over: it sits on the target.
        {"time_delay_covers_the_life", MakeParticle({0, 2, 0}, {0, 5, 0}, 1.0f, 0.9f), 1.0f, Linear(), true, target},
    };
    for (const Case& c : cases) {
        Particle p = c.particle;
        ParticleEndPosFixer::Home(p, target, c.timeDelay, c.ani, 0.02f);
        EXPECT_NEAR(p.position.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(p.position.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(p.position.z, c.expected.z, 1e-4f) << c.name;
        if (c.homing) {
            EXPECT_EQ(p.velocity, glm::vec3(0.0f)) << c.name;
            EXPECT_EQ(p.angularVelocity, 0.0f) << c.name;
        } else {
            EXPECT_EQ(p.velocity, c.particle.velocity) << c.name;
            EXPECT_EQ(p.angularVelocity, c.particle.angularVelocity) << c.name;
        }
    }
}

class ParticleEndPosFixerTest : public TrackTest {
protected:
    // A playing system that emits nothing by itself, with a fixer on the same object.
    ParticleEndPosFixer* MakeEffect(int maxParticles = 64) {
        engine::GameObject* go = engine::GameObject::Create("Burst");
        system = go->AddComponent<engine::ParticleSystem>();
        system->rateOverTime = 0.0f;
        system->maxParticles = maxParticles;
        auto* fixer = go->AddComponent<ParticleEndPosFixer>();
        fixer->ani = Linear();
        return fixer;
    }
    const Particle& Only() const { return system->particles()[0]; }

    engine::ParticleSystem* system = nullptr;
};

TEST_F(ParticleEndPosFixerTest, ParticlesFlyFreeThenHomeOntoTheTargetObject) {
    ParticleEndPosFixer* fixer = MakeEffect();
    EXPECT_EQ(fixer->par.get(), system);
    EXPECT_EQ(fixer->arrPar.size(), 64u);
    EXPECT_EQ(system->simulationSpace(), engine::SimulationSpace::World);
    const Particle* buffer = fixer->arrPar.data();

    engine::GameObject* wheel = engine::GameObject::Create("Wheel");
    wheel->transform().SetPosition({10, 0, 0});
    fixer->target = {-50, 0, 0};  // the object wins over the position
    fixer->TestInitPos(wheel);
    fixer->timeDelay = 0.2f;
    const Particle start = MakeParticle({0, 0, 0}, {0, 5, 0}, 1.0f, 1.0f);
    system->SetParticles(std::vector<Particle>{start});

    Run(0.1f);
    ASSERT_EQ(system->particleCount(), 1);
    EXPECT_EQ(Only().velocity, start.velocity) << "free flight keeps its own velocity";
    EXPECT_GT(Only().position.y, 0.3f);

    Run(0.2f);  // 0.3 s: homing
    ASSERT_EQ(system->particleCount(), 1);
    EXPECT_EQ(Only().velocity, glm::vec3(0.0f));
    float last = glm::distance(Only().position, wheel->transform().position());
    for (Step(1); system->particleCount() > 0; Step(1)) {
        const float distance = glm::distance(Only().position, wheel->transform().position());
        EXPECT_LE(distance, last + 1e-4f) << "the pull only ever closes in";
        last = distance;
    }
    // The last look is two steps before its death: 95 % of the way from about 10 m off.
    EXPECT_LT(last, 0.6f) << "on the target by the end of its life";
    EXPECT_EQ(fixer->arrPar.data(), buffer) << "the work buffer is the one made at the start";
    EXPECT_EQ(fixer->arrPar.size(), 64u);
}

TEST_F(ParticleEndPosFixerTest, AStoppedSystemIsLeftToItself) {
    ParticleEndPosFixer* fixer = MakeEffect();
    fixer->target = {10, 0, 0};
    system->SetParticles(std::vector<Particle>{MakeParticle({0, 0, 0}, {0, 5, 0}, 1.0f, 0.5f)});
    system->Stop();
    Step(1);
    ASSERT_EQ(system->particleCount(), 1);
    EXPECT_EQ(Only().velocity, glm::vec3(0, 5, 0));
}

TEST_F(ParticleEndPosFixerTest, WithoutAParticleSystemItDoesNothing) {
    engine::LogCapture log;
    engine::GameObject* go = engine::GameObject::Create("Bare");
    auto* fixer = go->AddComponent<ParticleEndPosFixer>();
    Run(0.2f);
    EXPECT_FALSE(fixer->par);
    EXPECT_TRUE(fixer->arrPar.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Assert), 0u);
}

}  // namespace
}  // namespace game::test
