// Transform: world pose through parents, reparenting, Euler angles, sibling order.
#include <gtest/gtest.h>

#include "engine/core/Euler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/Recorder.h"

namespace engine::test {
namespace {

using TransformTest = EngineTest;

// Compares vectors component by component with a tolerance, because poses composed from rotations
// and scales carry float rounding. The tests build small hierarchies, change one transform and
// read the derived pose of another, working in both directions between local and world space. Most
// run on the fixture's engine, while the last test creates its own to check what the static
// accessors return before, during and after an engine's life.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldPoseComposesParents) {
    GameObject* parent = GameObject::Create("Parent");
    // The child is attached before the parent is moved, turned and scaled, so its world pose must
    // follow changes made later.
    GameObject* child = GameObject::Create("Child", &parent->transform());
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    child->transform().SetLocalPosition({0, 0, 1});
    // +z of a parent turned 90 degrees about y points along +x; scale 2 doubles it.
    ExpectNear(child->transform().position(), {12, 0, 0});
    ExpectNear(child->transform().forward(), {1, 0, 0});
    ExpectNear(child->transform().lossyScale(), {2, 2, 2});
    child->transform().SetPosition({10, 4, 0});
    // World offset from the parent is (0, 4, 0); a turn about y leaves it alone and the parent's
    // scale of 2 halves it to (0, 2, 0).
    ExpectNear(child->transform().localPosition(), {0, 2, 0});
    // The offset (2, 0, 0) turns back to (0, 0, 2) and is halved to (0, 0, 1), which is the
    // child's first local position.
    ExpectNear(parent->transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* item = GameObject::Create("Item");
    a->transform().SetPosition({5, 0, 0});
    a->transform().SetLocalEulerAngles({0, 0, 90});
    item->transform().SetPosition({1, 2, 3});

    // By default the world pose is kept, so the local one must be recomputed. Under a parent at
    // (5, 0, 0) turned 90 degrees about z, the item's local position becomes (2, 4, 3).
    item->transform().SetParent(&a->transform());
    ExpectNear(item->transform().position(), {1, 2, 3});
    // The item is no longer a root, which leaves A and B.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 2u);
    EXPECT_EQ(a->transform().GetChild(0), &item->transform());

    // Passing false keeps the local values instead. B was never moved, so world and local position
    // agree afterwards.
    item->transform().SetParent(&b->transform(), false);
    ExpectNear(item->transform().position(), item->transform().localPosition());
    EXPECT_EQ(a->transform().childCount(), 0u);

    // A loop in the hierarchy is refused.
    LogCapture log;
    // The item is B's child by now, so this would make B its own ancestor. B stays a root and one
    // assert is logged.
    b->transform().SetParent(&item->transform());
    EXPECT_EQ(b->transform().parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Assert), 1u);
}

TEST_F(TransformTest, EulerAnglesRoundTripInDegrees) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {300, 200, 100}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = EulerToQuat(e);
        const glm::quat back = EulerToQuat(QuatToEuler(q));
        // q and -q are the same rotation, hence the absolute value. Rotations are compared rather
        // than angles, because one rotation can be written as different Euler triples.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // Yaw is applied last, about the world's y axis.
    const glm::quat q = EulerToQuat({90, 90, 0});
    // Pitch comes first and takes +z to -y, which the yaw about y then leaves where it is. In the
    // next check pitch takes +y to +z and yaw takes that to +x.
    ExpectNear(q * glm::vec3(0, 0, 1), {0, -1, 0});
    ExpectNear(q * glm::vec3(0, 1, 0), {1, 0, 0});
    // Angles come back non-negative, so -90 reads as 270.
    ExpectNear(QuatToEuler(EulerToQuat({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
    GameObject* cam = GameObject::Create("Camera");
    cam->transform().SetPosition({0, 0, 0});
    cam->transform().LookAt({10, 0, 0});
    ExpectNear(cam->transform().forward(), {1, 0, 0});
    ExpectNear(cam->transform().up(), {0, 1, 0});
}

TEST_F(TransformTest, SiblingOrder) {
    GameObject* root = GameObject::Create("Root");
    GameObject* c0 = GameObject::Create("C0", &root->transform());
    GameObject* c1 = GameObject::Create("C1", &root->transform());
    GameObject* c2 = GameObject::Create("C2", &root->transform());
    // The order is now C2, C0, C1; moving C0 last below gives C2, C1, C0.
    c2->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &c2->transform());
    EXPECT_EQ(c0->transform().GetSiblingIndex(), 1u);
    c0->transform().SetAsLastSibling();
    EXPECT_EQ(root->transform().GetChild(2), &c0->transform());
    EXPECT_EQ(root->transform().GetChild(1), &c1->transform());
    LogCapture log;
    // One past the last child gives null and a logged assert.
    EXPECT_EQ(root->transform().GetChild(3), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Assert), 1u);
}

// A plain TEST without the engine fixture, since the first two checks need that no engine is
// alive.
TEST(EngineLifetime, FacadesFollowTheLiveEngine) {
    EXPECT_EQ(Engine::Current(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), nullptr);
    {
        Engine engine;
        EXPECT_EQ(Engine::Current(), &engine);
        engine.Frame(0.5);
        EXPECT_EQ(Time::frameCount(), 1);
    }
    EXPECT_EQ(Engine::Current(), nullptr);
    // With no engine the frame count reads 0 rather than the last engine's 1.
    EXPECT_EQ(Time::frameCount(), 0);
    Engine again;
    // The 0.5 s frame of the first engine does not carry over.
    EXPECT_EQ(Time::time(), 0.0f);
}

}  // namespace
}  // namespace engine::test
