// OverlapSphere (with and without a filter) and Raycast.
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

class QueryTest : public PhysicsFixture {};

struct OverlapCase {
    float distance;  // from the query centre to the scenery sphere's centre, metres
    bool found;
};

class OverlapSphereTest : public QueryTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapSphereTest, FindsATaggedColliderWithinReachAndNotBeyond) {
    // A 1 m scenery ball tagged "scene", and a 2 m query: they meet up to 3 m apart.
    GameObject* rock = GameObject::Create("Rock");
    rock->SetTag("scene");
    // The rock shares the query centre's y and z, so the x offset alone is the distance between
    // the centres.
    rock->transform().SetPosition({GetParam().distance, 1, 5});
    rock->AddComponent<SphereCollider>()->radius = 1.0f;
    Step();
    const std::vector<Collider*> hits = Physics::OverlapSphere({0, 1, 5}, 2.0f);
    // Looks for the tag instead of counting hits, so other colliders in the scene could not upset
    // the result.
    const bool tagged = std::any_of(hits.begin(), hits.end(), [](Collider* c) { return c->CompareTag("scene"); });
    EXPECT_EQ(tagged, GetParam().found);
}

// 2.95 and 3.05 sit on either side of the 3 m limit, which is the query radius 2 plus the rock's
// radius 1.
INSTANTIATE_TEST_SUITE_P(Distances, OverlapSphereTest,
                         ::testing::Values(OverlapCase{0.0f, true}, OverlapCase{2.5f, true}, OverlapCase{2.95f, true},
                                           OverlapCase{3.05f, false}, OverlapCase{6.0f, false}));

TEST_F(QueryTest, OverlapSphereIncludesTriggersHonoursTheMaskAndListsEachColliderOnce) {
    Box("Plate", {0, 0, 0}, {2, 2, 2}, true, 9);
    // The road's top is at y = -0.5, inside the 1 m query, so plate, road and ball make three
    // hits.
    Box("Road", {0, -1, 0}, {4, 1, 4}, false, 10);
    GameObject* ball = Sphere("Ball", {0, 0, 0}, 0.5f);
    ball->GetComponent<Rigidbody>()->useGravity = false;
    Step();
    std::vector<Collider*> all;
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, all), 3u);
    std::vector<Collider*> lane9;
    Physics::OverlapSphere({0, 0, 0}, 1.0f, lane9, LayerBit(9));
    ASSERT_EQ(lane9.size(), 1u);
    EXPECT_EQ(lane9[0]->gameObject().name(), "Plate");
    // No Step follows, so switching a collider off must show in the very next query.
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f).size(), 2u) << "a disabled collider is not found";
}

// A filter reports exactly what dropping the others afterwards would, in the same order, and
// is asked about each child of a compound body on its own.
TEST_F(QueryTest, OverlapSphereWithAFilterReportsWhatItKeepsInTheUnfilteredOrder) {
    Box("Plate", {0, 0, 0}, {2, 2, 2}, true);
    Box("Road", {0, -1, 0}, {4, 1, 4});
    // Spans z from 7 to 11, while the query ends at 1.
    Box("Far", {0, -1, 9}, {4, 1, 4});  // out of reach
    GameObject* cart = Sphere("Cart", {0, 0, 0}, 0.5f);
    cart->GetComponent<Rigidbody>()->useGravity = false;
    // The arm has no Rigidbody of its own, so its box joins the cart's body as a second shape;
    // plate, road, cart and arm make the four hits.
    GameObject* arm = GameObject::Create("Arm", &cart->transform());
    arm->transform().SetLocalPosition({0.5f, 0, 0});
    arm->AddComponent<BoxCollider>()->size = glm::vec3(0.5f);
    Step();
    auto names = [](const std::vector<Collider*>& hits) {
        std::vector<std::string> out;
        for (const Collider* c : hits) out.push_back(c->gameObject().name());
        return out;
    };
    std::vector<Collider*> all;
    Physics::OverlapSphere({0, 0, 0}, 1.0f, all);
    ASSERT_EQ(all.size(), 4u);

    struct Case {
        const char* label;
        // The filter functions capture nothing; what they need, such as the wanted name, comes in
        // through the untyped second argument.
        ColliderFilter filter;
    };
    const char* onlyArm = "Arm";
    const Case cases[] = {
        {"no filter", {}},
        {"solid only", {[](const Collider& c, const void*) { return !c.isTrigger; }, nullptr}},
        {"by name", {[](const Collider& c, const void* name) { return c.gameObject().name() == static_cast<const char*>(name); }, onlyArm}},
        {"nothing", {[](const Collider&, const void*) { return false; }, nullptr}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const Collider* hit : all) {
            // The expected list is built by filtering the full result by hand, which fixes both
            // the content and the order. An empty filter keeps all four.
            if (c.filter.Keeps(*hit)) expected.push_back(hit->gameObject().name());
        }
        // The null entry stands for results the caller already had: a query that cleared the list
        // would lose it.
        std::vector<Collider*> filtered{nullptr};  // appended to, never cleared
        // The return value counts only what this call added, so the "by name" case returns 1
        // although the list then holds two entries.
        const std::size_t added = Physics::OverlapSphere({0, 0, 0}, 1.0f, filtered, kAllLayers, c.filter);
        EXPECT_EQ(added, expected.size()) << c.label;
        // The null entry must go before names() runs, because that dereferences every element.
        filtered.erase(filtered.begin());
        EXPECT_EQ(names(filtered), expected) << c.label;
    }
}

TEST_F(QueryTest, RaycastReportsTheNearestHitAndCanSkipTriggers) {
    Box("Plate", {0, 0, 3}, {2, 2, 1}, true);
    Box("Wall", {0, 0, 10}, {4, 4, 2});
    GameObject* ball = Sphere("Ball", {0, 0, 20}, 1.0f);
    ball->GetComponent<Rigidbody>()->useGravity = false;
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Plate");
    // The plate is 1 m deep around z = 3, so its near face is at 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // The last argument leaves triggers out, so the ray passes through the plate and stops at the
    // wall's near face, 10 - 1 = 9.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, kAllLayers, false));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The wall has a collider but no Rigidbody, so the hit carries null there; callers must check
    // before using it.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_TRUE(Physics::Raycast({0, 0, 30}, {0, 0, -1}, hit));
    EXPECT_EQ(hit.rigidbody, ball->GetComponent<Rigidbody>());
    // Coming from z = 30, the ray meets the ball's far side at 20 + 1 = 21, which is 9 m away.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    // The plate's face at 2.5 m is the closest thing on this ray, so a 2 m limit finds nothing.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 2.0f)) << "nothing within 2 m";
}

TEST_F(QueryTest, ACompoundBodyReportsTheChildColliderThatWasHit) {
    GameObject* cart = Sphere("Cart", {0, 0, 0}, 0.5f);
    cart->GetComponent<Rigidbody>()->useGravity = false;
    GameObject* arm = GameObject::Create("Arm", &cart->transform());
    arm->transform().SetLocalPosition({5, 0, 0});
    arm->AddComponent<BoxCollider>();
    Step();
    // The query covers x from 4.8 to 5.2 and the cart's own sphere ends at 0.5, so only the arm
    // can be hit.
    std::vector<Collider*> hits = Physics::OverlapSphere({5, 0, 0}, 0.2f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->gameObject().name(), "Arm");
    // The collider is the child's, but the body it reports is the parent's, since the cart holds
    // the only Rigidbody.
    EXPECT_EQ(hits[0]->attachedRigidbody(), cart->GetComponent<Rigidbody>());
    cart->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    // Five steps at 10 m/s are 0.1 s and so 1 m along z.
    Step(5);
    EXPECT_NEAR(arm->transform().position().z, 1.0f, 1e-3f) << "the child moves with its body";
    // Asking the world at the new place shows that the physics shape moved too, and not just the
    // child's Transform.
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 1}, 0.2f).size(), 1u);
}

}  // namespace
}  // namespace engine::test
