// What game code changes between steps reaches the physics world at the next step: static
// colliders moved, reshaped, switched or destroyed, and bodies' poses written back under
// moving parents.
#include <algorithm>
#include <functional>

#include "engine/core/Euler.h"
#include "engine/core/Object.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

class SyncTest : public PhysicsFixture {};

struct FloorChange {
    const char* name;
    std::function<void(GameObject& floor, BoxCollider& box)> apply;
};

class FloorChangeTest : public SyncTest, public ::testing::WithParamInterface<FloorChange> {};

// A ball settles on a floor (still awake); the floor then changes between two frames, and
// the very next step no longer holds the ball up.
TEST_P(FloorChangeTest, TheNextStepNoLongerHoldsTheBallUp) {
    GameObject* track = GameObject::Create("Track");
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    floor->transform().SetParent(&track->transform());
    GameObject* ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    auto* body = ball->GetComponent<Rigidbody>();
    Step(10);
    ASSERT_FALSE(body->IsSleeping());
    ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    ASSERT_NEAR(body->velocity().y, 0.0f, 0.05f);

    GetParam().apply(*floor, *floor->GetComponent<BoxCollider>());
    Step();
    EXPECT_LT(body->velocity().y, -0.15f) << "the ball falls freely at the first step after the change";
    Step(20);
    EXPECT_LT(ball->transform().position().y, -0.2f);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FloorChangeTest,
    ::testing::Values(
        FloorChange{"OwnTransformMovedDown", [](GameObject& f, BoxCollider&) { f.transform().SetLocalPosition({0, -4, 0}); }},
        FloorChange{"ParentMovedAside",
                    [](GameObject& f, BoxCollider&) { f.transform().parent()->SetPosition({9, 0, 0}); }},
        FloorChange{"TurnedAway", [](GameObject& f, BoxCollider&) {
                        f.transform().SetPosition({0, -0.5f, 4});
                        f.transform().SetLocalEulerAngles({0, 90, 0});
                    }},
        FloorChange{"ShrunkToAStrip", [](GameObject&, BoxCollider& b) { b.size = {4, 1, 0.05f}; b.center = {0, 0, 1.5f}; }},
        FloorChange{"CentreMovedAside", [](GameObject&, BoxCollider& b) { b.center = {6, 0, 0}; }},
        FloorChange{"MadeATrigger", [](GameObject&, BoxCollider& b) { b.isTrigger = true; }},
        FloorChange{"Disabled", [](GameObject&, BoxCollider& b) { b.SetEnabled(false); }},
        FloorChange{"Destroyed", [](GameObject&, BoxCollider& b) { Object::Destroy(&b); }},
        FloorChange{"ObjectDestroyed", [](GameObject& f, BoxCollider&) { Object::Destroy(&f); }}),
    [](const auto& param) { return std::string(param.param.name); });

// A floor destroyed from a FixedUpdate is gone for the step that follows it in the same
// frame: the ball hears the exit then and starts to fall.
TEST_F(SyncTest, AColliderDestroyedInFixedUpdateLeavesAtThatStep) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    GameObject* ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    std::vector<std::string> lines;
    auto* log = ball->AddComponent<ContactLog>();
    log->lines = &lines;
    struct Remover : Behaviour {
        GameObject* target = nullptr;
        bool armed = false;
        void FixedUpdate() override {
            if (armed) Object::Destroy(target);
            armed = false;
        }
    };
    auto* remover = GameObject::Create("Remover")->AddComponent<Remover>();
    remover->target = floor;
    Step(10);
    ASSERT_EQ(std::count(lines.begin(), lines.end(), "Ball.CollisionEnter(Floor)"), 1);
    lines.clear();
    remover->armed = true;
    Step();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ball.CollisionExit(Floor)"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ball.CollisionStay(Floor)"), 0);
    EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().y, -0.15f);
}

// Setting a body's Transform to the pose it already has is no move: a sleeping body stays
// asleep. A real move, however small, places it and wakes it at the next step.
TEST_F(SyncTest, SettingTheSamePoseKeepsABodyAsleepAndARealMoveWakesIt) {
    Box("Floor", {0, -0.5f, 0}, {4, 1, 4});
    GameObject* ball = Sphere("Ball", {0, 0.5f, 0}, 0.5f);
    auto* body = ball->GetComponent<Rigidbody>();
    Step(5);
    body->Sleep();
    for (int i = 0; i < 10; ++i) {
        Transform& t = ball->transform();
        t.SetLocalPosition(t.localPosition());
        t.SetLocalRotation(t.localRotation());
        Step();
    }
    EXPECT_TRUE(body->IsSleeping());
    ball->transform().SetPosition(ball->transform().position() + glm::vec3(0.01f, 0, 0));
    Step();
    EXPECT_FALSE(body->IsSleeping());
}

// Bodies under a turned, scaled parent (a wall's loose cubes), and bodies below a moving
// body: after every step each Transform shows where its body is, also for a child body
// written after its parent body moved.
TEST_F(SyncTest, WrittenBackPosesMatchTheBodiesUnderTurnedAndMovingParents) {
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().SetPosition({1, 2, 3});
    wall->transform().SetLocalEulerAngles({0, 30, 10});
    wall->transform().SetLocalScale(glm::vec3(2.0f));
    std::vector<Rigidbody*> checked;
    for (int i = 0; i < 6; ++i) {
        GameObject* cube = GameObject::Create("Cube", &wall->transform());
        cube->transform().SetLocalPosition({float(i % 3), float(i / 3), 0});
        cube->AddComponent<BoxCollider>()->size = glm::vec3(0.4f);
        auto* rb = cube->AddComponent<Rigidbody>();
        rb->SetVelocity({0.5f * float(i), 1, -1});
        rb->SetAngularVelocity({0, 1, 0});
        checked.push_back(rb);
    }
    // A root body with two child bodies; they are written back in the order first child,
    // parent, second child.
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->transform().SetPosition({0, 12, 0});
    carrier->transform().SetLocalEulerAngles({0, 0, 20});
    carrier->AddComponent<SphereCollider>()->radius = 0.2f;
    GameObject* first = GameObject::Create("First", &carrier->transform());
    first->transform().SetLocalPosition({3, 0, 0});
    first->AddComponent<SphereCollider>()->radius = 0.2f;
    first->AddComponent<Rigidbody>()->SetVelocity({0, 0, 2});
    Step();
    auto* carrierBody = carrier->AddComponent<Rigidbody>();
    carrierBody->SetVelocity({3, 0, 0});
    GameObject* second = GameObject::Create("Second", &carrier->transform());
    second->transform().SetLocalPosition({-3, 0, 0});
    second->AddComponent<SphereCollider>()->radius = 0.2f;
    auto* secondBody = second->AddComponent<Rigidbody>();
    secondBody->SetVelocity({0, 2, 0});
    checked.push_back(carrierBody);
    checked.push_back(secondBody);
    for (int step = 0; step < 20; ++step) {
        Step();
        for (Rigidbody* rb : checked) {
            const glm::vec3 shown = rb->transform().position();
            const glm::vec3 actual = rb->position();
            ASSERT_NEAR(glm::distance(shown, actual), 0.0f, 1e-4f)
                << rb->gameObject().name() << " at step " << step;
            ASSERT_NEAR(glm::dot(rb->transform().rotation(), rb->rotation()) * glm::dot(rb->transform().rotation(), rb->rotation()),
                        1.0f, 1e-5f)
                << rb->gameObject().name() << " at step " << step;
        }
    }
}

}  // namespace
}  // namespace engine::test
