// The same scene run twice gives bit-identical poses.
#include <cstring>

#include "engine/core/Euler.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// A ball rolls down a ramp into a pile of loose cubes; returns every final coordinate.
std::vector<float> RunRampScene() {
    // The engine and the physics world are built anew on every call, so the second run inherits no
    // contacts or sleep state through them.
    Engine engine;
    engine.SetPhysics(std::make_unique<PhysicsWorld>());
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->transform().SetPosition({0, 2, 0});
    ramp->transform().SetLocalEulerAngles({20, 0, 0});
    ramp->AddComponent<BoxCollider>()->size = {3, 0.2f, 10};
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 10});
    floor->AddComponent<BoxCollider>()->size = {20, 1, 30};
    std::vector<Transform*> moving;
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, 4.5f, -4});
    ball->AddComponent<SphereCollider>()->radius = 0.5f;
    ball->AddComponent<Rigidbody>()->mass = 3.0f;
    moving.push_back(&ball->transform());
    for (int i = 0; i < 12; ++i) {
        GameObject* cube = GameObject::Create("Cube");
        // Cubes stand in three rows of four. Columns are 0.55 apart for 0.5 wide cubes, leaving a
        // 0.05 gap, while rows are stacked without one. For i = 5 the centre is x = 0.55 - 0.8 =
        // -0.25, y = 0.25 + 0.5 = 0.75. The bottom row rests on the floor, whose top is at y = 0.
        cube->transform().SetPosition({float(i % 4) * 0.55f - 0.8f, 0.25f + float(i / 4) * 0.5f, 8});
        cube->AddComponent<BoxCollider>()->size = glm::vec3(0.5f);
        cube->AddComponent<Rigidbody>()->mass = 0.2f;
        moving.push_back(&cube->transform());
    }
    for (int i = 0; i < 250; ++i) engine.Frame(0.02);
    std::vector<float> out;
    for (Transform* t : moving) {
        const glm::vec3 p = t->position();
        const glm::quat q = t->rotation();
        // Seven floats per object, ball first and cubes after it; the test below indexes with this
        // stride.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(DeterminismTest, TwoRunsOfARampIntoCubesEndBitIdentical) {
    const std::vector<float> first = RunRampScene();
    const std::vector<float> second = RunRampScene();
    ASSERT_EQ(first.size(), second.size());
    // Compares bit patterns, so 0.0 and -0.0 count as different. The size check above must come
    // first, because this reads first.size() floats from both buffers.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The ball did reach the pile: some cube left its starting spot.
    bool moved = false;
    // Starts at 1 to skip the ball. Offset 2 is z, and cubes start at z = 8, so one has to travel
    // more than 0.5.
    for (std::size_t c = 1; c < first.size() / 7; ++c) moved = moved || first[c * 7 + 2] > 8.5f;
    EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace engine::test
