// Forces, drag, constraints, sleep and the Transform <-> body sync.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Tweens.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// Calls a function from FixedUpdate or from Update, once.
class Pusher : public Behaviour {
public:
    // Which of the two callbacks a test fills decides when its push lands: onFixed runs before the
    // physics step of the same frame, onUpdate after it.
    std::function<void()> onFixed;
    std::function<void()> onUpdate;
    void FixedUpdate() override {
        // The exchange empties the member before the function runs, so a second FixedUpdate finds
        // nothing to call, and a callback that stores a new one does not have it wiped afterwards.
        if (onFixed) std::exchange(onFixed, nullptr)();
    }
    void Update() override {
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

class MotionTest : public PhysicsFixture {
protected:
    // A free-floating 2 kg ball with no drag, out of everyone's way.
    Rigidbody* FloatingBall() {
        // Linear drag is not set here, so the exact velocity checks in the tests rely on its
        // default being zero.
        GameObject* go = Sphere("Ball", {0, 50, 0}, 0.5f, 2.0f);
        auto* rb = go->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->angularDrag = 0.0f;
        return rb;
    }
};

struct ForceCase {
    ForceMode mode;
    bool fromUpdate;
    glm::vec3 expectedDv;  // for (4, 0, -2) on 2 kg, dt 0.02
};

// Inherits the ball helper from MotionTest and the parameter access from gtest, so each ForceCase
// runs in a fresh fixture.
class ForceModeTest : public MotionTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsItsModeSaysAtTheNextStep) {
    const ForceCase c = GetParam();
    Rigidbody* rb = FloatingBall();
    Step();
    rb->SetVelocity({1, 0, 0});
    auto* pusher = rb->gameObject().AddComponent<Pusher>();
    // Captures by value, because the lambda is stored in the component and runs later, from inside
    // Step.
    auto push = [rb, c] { rb->AddForce({4, 0, -2}, c.mode); };
    (c.fromUpdate ? pusher->onUpdate : pusher->onFixed) = push;
    Step();  // FixedUpdate pushes before this step; Update pushes after it
    if (c.fromUpdate) {
        EXPECT_EQ(rb->velocity(), glm::vec3(1, 0, 0)) << "a force added in Update waits for the next step";
        Step();
    }
    // Subtracting the starting velocity leaves only what the push added, which also shows that a
    // push adds to the motion instead of replacing it.
    const glm::vec3 dv = rb->velocity() - glm::vec3(1, 0, 0);
    EXPECT_NEAR(dv.x, c.expectedDv.x, 1e-5f);
    EXPECT_NEAR(dv.y, c.expectedDv.y, 1e-5f);
    EXPECT_NEAR(dv.z, c.expectedDv.z, 1e-5f);
    // The callback is already used up, so a change here could only come from a force left in the
    // accumulator; a leftover Force push would give 0.08 on x instead of 0.04.
    Step();
    EXPECT_NEAR(glm::length(rb->velocity() - glm::vec3(1, 0, 0) - c.expectedDv), 0.0f, 1e-5f)
        << "a force acts for one step only";
}

// For x = 4 on 2 kg and a 0.02 s step: Force gives 4 / 2 * 0.02 = 0.04, Acceleration ignores mass
// and gives 4 * 0.02 = 0.08, Impulse ignores time and gives 4 / 2 = 2, and VelocityChange ignores
// both and gives 4.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, false, {0.04f, 0, -0.02f}},
                                           ForceCase{ForceMode::Force, true, {0.04f, 0, -0.02f}},
                                           ForceCase{ForceMode::Acceleration, false, {0.08f, 0, -0.04f}},
                                           ForceCase{ForceMode::Impulse, false, {2, 0, -1}},
                                           ForceCase{ForceMode::Impulse, true, {2, 0, -1}},
                                           ForceCase{ForceMode::VelocityChange, false, {4, 0, -2}},
                                           ForceCase{ForceMode::VelocityChange, true, {4, 0, -2}}));

TEST_F(MotionTest, ForcesFromATweenUpdateAddUpLikeAnyOther) {
    Rigidbody* rb = FloatingBall();
    Step();
    // Each tween update (once per frame) adds 10 N for the next step.
    int updates = 0;
    // The counter is captured by reference, so the tween has to end before the test returns; five
    // steps cover 0.1 s against its 0.06 s.
    Tweens::To(0.0f, 1.0f, 0.06f).OnUpdate([rb, &updates](float) {
        rb->AddForce({0, 0, 10});
        ++updates;
    });
    Step(5);
    // With no updates the next check would compare zero with zero, and with one there would be
    // nothing to add up.
    ASSERT_GE(updates, 2);
    // Each update is worth 10 / 2 * 0.02 = 0.1 m/s, so three updates give 0.3.
    EXPECT_NEAR(rb->velocity().z, float(updates) * 10.0f / 2.0f * 0.02f, 1e-5f);
}

TEST_F(MotionTest, DragDecaysVelocityByOneMinusDragTimesStep) {
    Rigidbody* rb = FloatingBall();
    rb->drag = 2.0f;
    rb->angularDrag = 5.0f;
    Step();
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 4, 0});
    Step(3);
    // The factor per step is 1 - 2 * 0.02 = 0.96, so 10 falls to about 8.847 after three steps;
    // the spin keeps 0.9 per step and falls from 4 to 2.916.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f - 2.0f * 0.02f, 3.0f), 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().y, 4.0f * std::pow(1.0f - 5.0f * 0.02f, 3.0f), 1e-4f);
    rb->drag = 100.0f;  // 1 - 100 * 0.02 < 0: stops dead, never reverses
    Step();
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
}

TEST_F(MotionTest, GravityAndDragAfterItGiveTheDocumentedFall) {
    GameObject* go = Sphere("Ball", {0, 50, 0}, 0.5f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->drag = 1.0f;
    Step();
    // Gravity is added first and drag then scales the sum: -0.1962 * 0.98 = -0.19228. Drag applied
    // before gravity would leave the full -0.1962 on this first step.
    const float v1 = -9.81f * 0.02f * (1.0f - 0.02f);
    EXPECT_NEAR(rb->velocity().y, v1, 1e-6f);
    // The position moves with the velocity already updated in this step, so even the first step
    // shows a fall of about 0.0038 m.
    EXPECT_NEAR(go->transform().position().y, 50.0f + v1 * 0.02f, 1e-5f) << "the Transform follows the body";
}

TEST_F(MotionTest, FreezePositionYHoldsHeightWhileXAndZMoveAndClearingItFreesIt) {
    GameObject* go = Sphere("Ball", {0, 5, 0}, 0.5f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezePositionY;
    Step();
    rb->SetVelocity({3, 2, -1});
    // The upward velocity and the impulse both try to break the freeze, while the x and z motion
    // must go on untouched: 3 m/s over 0.2 s is 0.6 m.
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);
    Step(10);
    EXPECT_EQ(go->transform().position().y, 5.0f);
    EXPECT_NEAR(go->transform().position().x, 3 * 0.2f, 1e-4f);
    EXPECT_NEAR(go->transform().position().z, -1 * 0.2f, 1e-4f);
    rb->constraints = RigidbodyConstraints::None;
    Step(10);
    // Ten steps of free fall cover about 0.216 m, well past the 0.1 m asked for. Upward speed
    // saved up while frozen would make the ball rise instead.
    EXPECT_LT(go->transform().position().y, 5.0f - 0.1f) << "falls again once the flag is cleared";
}

TEST_F(MotionTest, AFrozenBodyIsNotPushedVerticallyByAFloor) {
    Box("Floor", {0, 0, 0}, {20, 1, 20});
    GameObject* go = Sphere("Ball", {0, 0.7f, 0}, 0.5f);  // 0.3 m into the floor
    go->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezePositionY;
    Step(10);
    // Compared exactly, since even a small push out of the overlap would break the freeze.
    EXPECT_EQ(go->transform().position().y, 0.7f);
}

TEST_F(MotionTest, MovingTheTransformMovesTheBodyAndKeepsItsVelocity) {
    Rigidbody* rb = FloatingBall();
    Step();
    rb->SetVelocity({0, 0, 5});
    // The Transform is written between steps, so the next step must take the new place over before
    // it moves the body by 5 * 0.02 = 0.1 m.
    rb->transform().SetPosition({10, 20, 30});
    Step();
    EXPECT_NEAR(rb->position().z, 30.0f + 5 * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->position().x, 10.0f, 1e-5f);
    EXPECT_NEAR(rb->transform().position().z, 30.0f + 5 * 0.02f, 1e-4f);
}

TEST_F(MotionTest, MovingAParentMovesTheBodyBelowIt) {
    GameObject* holder = GameObject::Create("Holder");
    Rigidbody* rb = FloatingBall();
    rb->transform().SetParent(&holder->transform());
    Step();
    // Only the parent is written; the ball's local position stays the same, so the change has to
    // be noticed through the hierarchy.
    holder->transform().SetPosition({0, 0, 100});
    Step();
    EXPECT_NEAR(rb->position().z, 100.0f, 1e-4f);
}

TEST_F(MotionTest, GrowingARestingSphereLiftsItOutOfTheFloor) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});  // top at y = 0
    GameObject* go = Sphere("Wheel", {0, 0.48f, 0}, 0.48f);
    auto* sphere = go->GetComponent<SphereCollider>();
    Step(100);  // settles, may fall asleep
    ASSERT_NEAR(go->transform().position().y, 0.48f, 0.02f);
    float lowest = go->transform().position().y;
    for (int i = 0; i < 40; ++i) {  // grows to 1.8 over 40 steps, as a wheel does
        // Each step adds 0.033 m and the last one, i = 39, lands on 1.8. The new radius has to
        // reach the body even if it has fallen asleep.
        sphere->radius = 0.48f + (1.8f - 0.48f) * float(i + 1) / 40.0f;
        Step();
        lowest = std::min(lowest, go->transform().position().y);
    }
    Step(60);
    EXPECT_NEAR(go->transform().position().y, 1.8f, 0.05f);
    EXPECT_GE(lowest, 0.45f) << "never sinks while it grows";
}

TEST_F(MotionTest, SleepStopsTheBodyUntilWokenOrPushed) {
    Rigidbody* rb = FloatingBall();
    // Gravity is switched on so that a body which is not really asleep would give itself away by
    // falling.
    rb->useGravity = true;
    Step();
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    const float y = rb->position().y;
    Step(5);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->position().y, y);
    rb->AddForce({0, 0, 1}, ForceMode::VelocityChange);
    Step();
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-5f);
    rb->Sleep();
    rb->WakeUp();
    Step();
    EXPECT_LT(rb->position().y, y);
}

TEST_F(MotionTest, ABodyRestingOnAFloorFallsAsleepByItself) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* rb = Sphere("Ball", {0, 0.5f, 0}, 0.5f)->GetComponent<Rigidbody>();
    // 200 steps are 4 s of rest; the ball starts just touching the floor, and nothing calls Sleep.
    Step(200);
    EXPECT_TRUE(rb->IsSleeping());
}

// More touching pairs than the world sets aside room for up front: every ball still rests
// on its own floor (the contacts past that room come from the heap).
TEST_F(MotionTest, MoreRestingContactsThanThePoolHoldsAllHold) {
    constexpr int kSide = 36;  // 1296 balls
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < kSide * kSide; ++i) {
        // Column is i % 36 and row is i / 36, so ball 37 stands at (3, 3). Floors 2 m wide on a 3
        // m grid leave a gap of 1 m, so no ball can rest on a neighbour's floor.
        const float x = 3.0f * static_cast<float>(i % kSide), z = 3.0f * static_cast<float>(i / kSide);
        Box("Floor", {x, -0.5f, z}, {2, 1, 2});
        balls.push_back(Sphere("Ball", {x, 0.5f, z}, 0.5f)->GetComponent<Rigidbody>());
    }
    // Half a second is enough to tell: a ball whose contact was dropped would fall about 1.3 m,
    // far beyond the 0.05 m tolerance.
    Step(25);
    int resting = 0;
    for (Rigidbody* rb : balls) resting += std::abs(rb->position().y - 0.5f) < 0.05f ? 1 : 0;
    EXPECT_EQ(resting, kSide * kSide);
}

TEST_F(MotionTest, KinematicMovePositionPushesADynamicBody) {
    GameObject* pusher = Box("Pusher", {0, 0, 0}, {1, 1, 1});
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->isKinematic = true;
    Rigidbody* ball = FloatingBall();
    // The ball's near side is at 0.7 and the pusher's face at 0.5, so they start 0.2 m apart and
    // the first moves touch nothing.
    ball->transform().SetPosition({0, 0, 1.2f});
    Step();
    for (int i = 1; i <= 20; ++i) {
        kin->MovePosition({0, 0, 0.05f * float(i)});
        Step();
    }
    EXPECT_NEAR(pusher->transform().position().z, 1.0f, 1e-5f);
    // The face ends at z = 1.5, which puts a pushed ball's centre near 2.0 or beyond; the check
    // only asks for clear movement.
    EXPECT_GT(ball->position().z, 1.2f + 0.2f);
}

TEST_F(MotionTest, ValuesSetBeforeABodyEntersAWorldAreKept) {
    // Without a world there is no body to hold the velocity, so the component has to keep it
    // itself.
    engine.SetPhysics(nullptr);
    GameObject* go = Sphere("Ball", {0, 0, 0}, 0.5f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetVelocity({1, 2, 3});
    EXPECT_EQ(rb->velocity(), glm::vec3(1, 2, 3));
    auto world = std::make_unique<PhysicsWorld>();
    world->SetGravity({0, 0, 0});
    engine.SetPhysics(std::move(world));
    // Switching the component off and on makes it enter the new world, where the stored velocity
    // must be handed to the body.
    rb->SetEnabled(false);
    rb->SetEnabled(true);
    Step();
    EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-5f);
    EXPECT_NEAR(go->transform().position().z, 3 * 0.02f, 1e-5f);
}

}  // namespace
}  // namespace engine::test
