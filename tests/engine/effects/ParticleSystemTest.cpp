// Particle systems: emission count for a rate, bursts per cycle, lifetime expiry, world
// against local space when the emitter moves, Stop letting particles live out, the
// GetParticles / SetParticles round trip, colour and size over life, seeded determinism,
// effects left still when nothing draws them, and the template fields.
#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/effects/ParticleSystem.h"

namespace engine::test {
namespace {

// Frames of 0.25 s (exact in binary), so lifetimes and rates count without rounding.
constexpr double kDt = 0.25;

// The engine is a member, so each test gets a new one and its objects do not reach the next test.
class ParticleTest : public ::testing::Test {
protected:
    // A system with no emission of its own; the tests switch on what they need.
    ParticleSystem* Make(const char* name = "FX") {
        GameObject* go = GameObject::Create(name);
        // Inactive before the component is added, so that the system does not wake with its
        // default settings. A test sets its fields and then activates the object, which also
        // starts play unless playOnAwake is off.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0.0f;
        ps->startSpeed = 0.0f;
        ps->randomSeed = 7;
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kDt);
    }

    Engine engine;
};

// The unrounded totals are 1.5, 3, 4.5 and 6, and whole particles come out as 1, 3, 4 and 6.
// Dropping the half each frame would give 1, 2, 3 and 4.
TEST_F(ParticleTest, RateEmitsItsCountOverTimeCarryingFractions) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 6.0f;  // 1.5 per frame
    ps->startLifetime = 100.0f;
    ps->gameObject().SetActive(true);  // plays on awake
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        counts.push_back(ps->particleCount());
    }
    EXPECT_THAT(counts, ::testing::ElementsAre(1, 3, 4, 6));
}

// A burst fires in the frame whose time span contains its time, with the start of the span
// included. The long lifetime means that nothing dies, so the counts are running totals: 10, then
// 13, then 23 once the next cycle fires its first burst.
TEST_F(ParticleTest, BurstsFireOncePerCycleAndAgainWhenLooping) {
    ParticleSystem* ps = Make();
    ps->duration = 1.0f;
    ps->startLifetime = 100.0f;
    ps->bursts = {{0.0f, 10}, {0.5f, 3}};
    ps->gameObject().SetActive(true);
    std::vector<int> counts;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        counts.push_back(ps->particleCount());
    }
    // Cycle 1: [0, .25) 10, [.5, .75) +3; cycle 2 starts at frame 5.
    EXPECT_THAT(counts, ::testing::ElementsAre(10, 10, 13, 13, 23, 23));
}

// Emission stops after 0.5 s, or two frames, but a cycle that ends by itself counts as playing
// until its particles are gone. A particle does not age in the frame that emits it: the first
// lives through frames 2 to 5 and the second through 3 to 6, leaving one after five frames and
// none after six.
TEST_F(ParticleTest, NonLoopingCycleEndsEmissionAndPlayingEndsWithTheLastParticle) {
    ParticleSystem* ps = Make();
    ps->duration = 0.5f;
    ps->looping = false;
    ps->rateOverTime = 4.0f;  // one a frame
    ps->startLifetime = 1.0f;
    ps->gameObject().SetActive(true);
    Frames(2);
    EXPECT_EQ(ps->particleCount(), 2);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsPlaying());
    Frames(3);
    EXPECT_EQ(ps->particleCount(), 1);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleTest, ParticleDiesWhenItsLifetimeIsUsedUp) {
    ParticleSystem* ps = Make();
    ps->playOnAwake = false;
    ps->startLifetime = 1.0f;
    ps->gameObject().SetActive(true);
    // Emitted between frames, so the next frame already ages it. Three frames leave 1 - 0.75 =
    // 0.25 s, and the fourth brings it to exactly zero, which counts as dead. The startLifetime
    // stays as it was, for curves over life to measure against.
    ps->Emit(1);
    Frames(3);
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_FLOAT_EQ(ps->particles()[0].remainingLifetime, 0.25f);
    EXPECT_FLOAT_EQ(ps->particles()[0].startLifetime, 1.0f);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 0);
}

// Unlike a cycle that runs out, Stop clears IsPlaying at once, and IsAlive tells whether particles
// remain. The frame after Stop still shows two, so none was added and none cut short.
TEST_F(ParticleTest, StopEndsEmissionButParticlesLiveOut) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 4.0f;
    ps->startLifetime = 1.0f;
    ps->gameObject().SetActive(true);
    Frames(2);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 2);
    Frames(3);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();  // a new cycle from the start
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 1);
}

// The burst asks for 8 and finds room for 5; the other three are dropped. With a lifetime of 100 s
// no place becomes free during the test.
TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    ParticleSystem* ps = Make();
    ps->maxParticles = 5;
    ps->startLifetime = 100.0f;
    ps->bursts = {{0.0f, 8}};
    ps->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 5);
}

// The limit is corrected in the field itself, so a reader of maxParticles sees the value in force:
// the largest int becomes kMostParticles and -3 becomes 0.
TEST_F(ParticleTest, AMaxParticlesOutsideItsRangeIsToldAndHeldToIt) {
    struct Case {
        int asked;
        int held;
    };
    for (const Case c : {Case{2147483647, ParticleSystem::kMostParticles}, Case{-3, 0}}) {
        SCOPED_TRACE(c.asked);
        ParticleSystem* ps = Make();
        ps->maxParticles = c.asked;
        // Created in the loop, before activation, so that each case counts its own warning. The
        // system of the first case is still in the engine during the second, but its limit is in
        // range by then and adds no warning.
        LogCapture log;
        ps->gameObject().SetActive(true);
        Frames(1);
        EXPECT_EQ(ps->maxParticles, c.held);
        EXPECT_EQ(log.Count(LogLevel::Warn), 1u);
    }
}

struct SpaceCase {
    SimulationSpace space;
    glm::vec3 worldAfterMove;
};

class ParticleSpace : public ParticleTest, public ::testing::WithParamInterface<SpaceCase> {};

// The particle has no speed, so a change in its world position can come only from the emitter. In
// world space it stays at x = 1, where it was emitted; in local space it follows to (6, 0, 2).
TEST_P(ParticleSpace, MovingTheEmitterMovesLocalParticlesOnly) {
    ParticleSystem* ps = Make();
    ps->playOnAwake = false;
    ps->startLifetime = 100.0f;
    ps->SetSimulationSpace(GetParam().space);
    ps->transform().SetPosition({1.0f, 0.0f, 0.0f});
    ps->gameObject().SetActive(true);
    ps->Emit(1);
    ps->transform().SetPosition({6.0f, 0.0f, 2.0f});
    Frames(1);
    // Stored positions are in the simulation space, so both cases pass through the same matrix
    // before being compared. The w of 1 lets the translation apply.
    const glm::vec3 world = ps->simulationToWorld() * glm::vec4(ps->particles()[0].position, 1.0f);
    EXPECT_FLOAT_EQ(world.x, GetParam().worldAfterMove.x);
    EXPECT_FLOAT_EQ(world.z, GetParam().worldAfterMove.z);
}

INSTANTIATE_TEST_SUITE_P(Spaces, ParticleSpace,
                         ::testing::Values(SpaceCase{SimulationSpace::World, {1.0f, 0.0f, 0.0f}},
                                           SpaceCase{SimulationSpace::Local, {6.0f, 0.0f, 2.0f}}));

// Switching rewrites the stored positions for the new space, so that live particles do not jump.
// Left unconverted, the local (0,0,0) would be read as the world origin.
TEST_F(ParticleTest, SwitchingSpaceKeepsWorldPositions) {
    ParticleSystem* ps = Make();
    ps->playOnAwake = false;
    ps->startLifetime = 100.0f;
    ps->transform().SetPosition({3.0f, 2.0f, 1.0f});
    ps->gameObject().SetActive(true);
    ps->Emit(1);  // local (0,0,0) = world (3,2,1)
    ps->SetSimulationSpace(SimulationSpace::World);
    EXPECT_EQ(ps->particles()[0].position, glm::vec3(3.0f, 2.0f, 1.0f));
}

TEST_F(ParticleTest, VelocityAndGravityMoveParticles) {
    ParticleSystem* ps = Make();
    ps->playOnAwake = false;
    ps->startLifetime = 100.0f;
    ps->SetSimulationSpace(SimulationSpace::World);
    ps->gravityModifier = 1.0f;
    ps->gameObject().SetActive(true);
    Particle p;
    p.velocity = {4.0f, 0.0f, 0.0f};
    // Both lifetimes are set by hand because SetParticles takes the particle as given, without
    // applying startLifetime from the system.
    p.remainingLifetime = p.startLifetime = 10.0f;
    ps->SetParticles(std::span<const Particle>(&p, 1));
    Frames(1);
    const Particle& q = ps->particles()[0];
    EXPECT_FLOAT_EQ(q.position.x, 1.0f);
    EXPECT_FLOAT_EQ(q.velocity.y, -9.81f * 0.25f);
    // With velocity updated first, the new speed of -2.4525 already acts in this frame and gives
    // -0.613125. In the opposite order y would still be 0.
    EXPECT_FLOAT_EQ(q.position.y, -9.81f * 0.25f * 0.25f);  // velocity first, then position
}

// The values differ from particle to particle, so that a mixed-up order or field would show. No
// frame runs between Set and Get, as one would move and age the particles.
TEST_F(ParticleTest, SetParticlesRoundTripsEveryField) {
    ParticleSystem* ps = Make();
    ps->playOnAwake = false;
    ps->maxParticles = 2;
    ps->gameObject().SetActive(true);
    std::vector<Particle> in(3);
    for (int i = 0; i < 3; ++i) {
        Particle& p = in[static_cast<std::size_t>(i)];
        p.position = {float(i), 2.0f, 3.0f};
        p.velocity = {0.0f, float(i), 1.0f};
        p.angularVelocity = 45.0f * float(i);
        p.remainingLifetime = 1.5f;
        p.startLifetime = 2.0f + float(i);
    }
    ps->SetParticles(in);
    EXPECT_EQ(ps->particleCount(), 2);  // capped at maxParticles
    std::vector<Particle> out(4);
    // The result is the number written, the smaller of the live particles and the room given: 2
    // for four places here, 1 for the single place below.
    ASSERT_EQ(ps->GetParticles(out), 2);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(out[i].position, in[i].position);
        EXPECT_EQ(out[i].velocity, in[i].velocity);
        EXPECT_EQ(out[i].angularVelocity, in[i].angularVelocity);
        EXPECT_EQ(out[i].remainingLifetime, in[i].remainingLifetime);
        EXPECT_EQ(out[i].startLifetime, in[i].startLifetime);
    }
    std::vector<Particle> small(1);
    EXPECT_EQ(ps->GetParticles(small), 1);
}

TEST_F(ParticleTest, ColourAndSizeFollowTheirCurvesOverLife) {
    ParticleSystem* ps = Make();
    ps->playOnAwake = false;
    ps->startLifetime = 1.0f;
    ps->startSize = 2.0f;
    ps->startColor = {1.0f, 0.5f, 1.0f, 1.0f};
    // Alpha falls from 1 to 0 over life, so a quarter through it is 0.75. Size climbs from 0 to 1
    // over the first half, so the same moment gives 0.5. Both multiply the start values: size 2 ×
    // 0.5 = 1, green 0.5 × 1 = 0.5.
    ps->colorOverLifetime.keys = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    ps->sizeOverLifetime.keys = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}};
    ps->gameObject().SetActive(true);
    ps->Emit(1);
    // The curves already apply on emission, before any frame: 2 × 0 = 0.
    EXPECT_FLOAT_EQ(ps->particles()[0].size, 0.0f);
    Frames(1);  // a quarter of its life
    const Particle& p = ps->particles()[0];
    EXPECT_FLOAT_EQ(p.size, 1.0f);
    EXPECT_FLOAT_EQ(p.color.a, 0.75f);
    EXPECT_FLOAT_EQ(p.color.g, 0.5f);
}

// Runs one spray for 2 s and returns its live particles. Speed, lifetime and position are left to
// chance, so that the seed has something to decide.
std::vector<Particle> RunSeeded(Engine& engine, std::uint32_t seed) {
    GameObject* go = GameObject::Create("Spray");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->randomSeed = seed;
    ps->startSpeed = MinMax(1.0f, 5.0f);
    ps->startLifetime = MinMax(1.0f, 3.0f);
    ps->shapeRadius = 0.5f;
    ps->rateOverTime = 20.0f;
    ps->Play();
    for (int i = 0; i < 8; ++i) engine.Frame(kDt);
    // Copied before the object is destroyed, because particles() refers to storage held by the
    // system. The extra frame then lets the destruction take effect before another run starts in
    // the same engine.
    std::vector<Particle> out(ps->particles().begin(), ps->particles().end());
    Object::Destroy(go);
    engine.Frame(kDt);
    return out;
}

// The runs share an engine, so the equal pair also shows that a given seed does not depend on
// earlier systems or on the time already passed.
TEST_F(ParticleTest, SameSeedSameParticlesOtherSeedOthers) {
    const auto a = RunSeeded(engine, 11);
    const auto b = RunSeeded(engine, 11);
    const auto c = RunSeeded(engine, 12);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].remainingLifetime, b[i].remainingLifetime);
    }
    EXPECT_NE(a.front().position, c.front().position);
}

// No seed is set, so the system picks its own, and that choice has to be repeatable. Each call has
// an engine that is destroyed on return, and the velocity is returned by value so that it outlives
// it.
TEST(ParticleAutoSeed, AFreshEngineRepeatsTheSameParticles) {
    auto run = [] {
        Engine engine;
        auto* ps = GameObject::Create("Spray")->AddComponent<ParticleSystem>();
        ps->startSpeed = MinMax(1.0f, 5.0f);
        engine.Frame(kDt);
        return ps->particles()[0].velocity;
    };
    EXPECT_EQ(run(), run());
}

// Headless games switch off effects nobody draws; a plugged-in renderer switches them on.
TEST_F(ParticleTest, UndrawnEffectsStayStillUntilARendererIsPluggedIn) {
    // Draws nothing: having a renderer is what counts, not what it does.
    struct NoDrawing final : RenderSystem {
        void Render() override {}
    };
    ParticleSystem* ps = Make();
    ps->rateOverTime = 4.0f;  // one per frame
    ps->startLifetime = 100.0f;
    ps->gameObject().SetActive(true);
    engine.SetUndrawnEffectsSimulated(false);
    Frames(3);
    // Held still is not stopped: the system keeps playing but gains no time.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->IsPlaying());
    engine.SetRenderer(std::make_unique<NoDrawing>());
    Frames(2);
    // Two frames give two particles. The three frames held still are not made up, which would have
    // given five.
    EXPECT_EQ(ps->particleCount(), 2);
    // Without a renderer again, the setting alone decides, and the count continues from 2 to 3.
    engine.SetRenderer(nullptr);
    engine.SetUndrawnEffectsSimulated(true);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleTest, TemplateFieldsConfigureTheSystem) {
    // Comes before Parse, which looks up the type "ParticleSystem" among the registered
    // components.
    RegisterEffectsComponents(engine.components());
    // A number sets a fixed value and a pair sets a range, so startLifetime becomes 0.5 to 1.5. In
    // the curves, each key begins with its time.
    auto tpl = Template::Parse(nlohmann::json::parse(R"({"name": "Burst", "components": [{"type": "ParticleSystem",
        "duration": 2, "looping": false, "startLifetime": [0.5, 1.5], "startSpeed": 3, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 30}], "shape": "cone", "coneAngle": 10, "simulationSpace": "world",
        "colorOverLifetime": [[0, 1, 1, 1, 1], [1, 1, 1, 1, 0]], "sizeOverLifetime": [[0, 1], [1, 0]],
        "randomSeed": 5}]})"),
                               "test", engine.components());
    ASSERT_TRUE(tpl);
    auto* ps = Object::Instantiate(*tpl)->GetComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_FALSE(ps->looping);
    EXPECT_EQ(ps->simulationSpace(), SimulationSpace::World);
    EXPECT_EQ(ps->shape, EmitShape::Cone);
    EXPECT_EQ(ps->startLifetime.min, 0.5f);
    EXPECT_EQ(ps->startLifetime.max, 1.5f);
    engine.Frame(kDt);
    // The rate is 0, so all 30 come from the burst at time 0, which fires in the first frame.
    EXPECT_EQ(ps->particleCount(), 30);
    for (const Particle& p : ps->particles()) {
        EXPECT_GE(p.startLifetime, 0.5f);
        EXPECT_LE(p.startLifetime, 1.5f);
        // The smallest forward speed is at the edge of the cone: 3 × cos 10° is about 2.954.
        EXPECT_GT(p.velocity.z, 2.9f);  // within 10 degrees of +z at speed 3
    }
}

// The four faults are a range with min above max, a burst without a count, curve keys that go back
// in time, and an unknown space name. Each refuses the whole template and logs one error, hence
// the total of 4.
TEST_F(ParticleTest, TemplateRefusesBadValues) {
    RegisterEffectsComponents(engine.components());
    LogCapture log;
    auto parse = [this](const char* text) {
        return Template::Parse(nlohmann::json::parse(text), "fx", engine.components());
    };
    EXPECT_FALSE(parse(R"({"components": [{"type": "ParticleSystem", "startSize": [2, 1]}]})"));
    EXPECT_FALSE(parse(R"({"components": [{"type": "ParticleSystem", "bursts": [{"time": 0}]}]})"));
    EXPECT_FALSE(parse(R"({"components": [{"type": "ParticleSystem", "sizeOverLifetime": [[0.5, 1], [0.2, 1]]}]})"));
    EXPECT_FALSE(parse(R"({"components": [{"type": "ParticleSystem", "simulationSpace": "screen"}]})"));
    // The message leads to the fault by template name, path to the component, type and field, then
    // says what was expected and what was found.
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             R"(fx: (root)/components[0] (ParticleSystem): field "startSize" expects a number or [min, max] with min <= max, got an array of 2)"));
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

}  // namespace
}  // namespace engine::test
