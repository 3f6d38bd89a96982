// What the smart bot sees: "scene" obstacles a big wheel cannot pass on its own lane or the
// shared layer, flying, and pickups coming up. A small physics world of boxes on layers.
#include <limits>

#include <gtest/gtest.h>

#include "app/bot/RoadSense.h"
#include "engine/core/Ref.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace bot {
namespace {

using engine::GameObject;

// Lane n lies on layer 9 + n: the cases below use 10 for the next lane and 12 for the last, while
// layer 0 is shared by all lanes.
constexpr int kLane0 = 9;  // the player's lane layer

// The sense is asked about `view`, a hand-filled description of the wheel, and about the colliders
// in the physics world. Tests that place, move or destroy colliders call Step before the next
// query.
class RoadSenseTest : public engine::test::PhysicsFixture {
protected:
    // A small wheel resting on a 100 m floor of its lane at z = 0.
    void SetUp() override {
        // The floor's top is at y 0 and it runs from z -10 to 90, so even the objects placed
        // behind the wheel stand over it.
        Box("Floor", {0, -0.5f, 40}, {2, 1, 100}, false, kLane0);
        wheel = Sphere("Wheel", {0, 0.48f, 0}, 0.48f);
        wheel->SetLayer(kLane0);
        // These values are set by hand and do not follow the wheel object; a test that moves one
        // must move the other, or the sense looks from a place where the wheel is not.
        view.position = {0, 0.48f, 0};
        view.radius = 0.48f;
        view.bigRadius = 1.8f;
        view.lane = 0;
        view.self = wheel->GetComponent<engine::SphereCollider>();
    }

    // A low bar: a small wheel (0.96 m high) rolls under it, a big one (3.6 m) does not.
    GameObject* Bar(float z, int layer, const char* tag = RoadSense::kObstacleTag) {
        // The bar's underside is at 1.6 - 0.2 = 1.4 m, between the heights of the two wheels, and
        // its near face is 0.25 m before z.
        GameObject* bar = Box("Bar", {0, 1.6f, z}, {2, 0.4f, 0.5f}, false, layer);
        bar->SetTag(tag);
        return bar;
    }

    GameObject* wheel = nullptr;
    WheelView view;
    RoadSense sense;
};

TEST_F(RoadSenseTest, ASceneBarAheadOnTheLaneIsSeenBeforeTheGrownWheelWouldTouchIt) {
    Bar(12, kLane0);
    Step();
    const float d = sense.ObstacleAhead(view, 30);
    // The marker for "nothing seen" is ruled out first, so that the two bounds below judge a real
    // distance.
    ASSERT_NE(d, RoadSense::kNone);
    // A grown wheel (radius 1.8) reaches the bar's near face (z 11.75) from about 10 m on.
    EXPECT_GT(d, 7.0f);
    EXPECT_LE(d, 11.75f);
}

TEST_F(RoadSenseTest, OnlySceneObstaclesOfItsOwnLaneOrTheSharedLayerWithinReachCount) {
    const struct {
        const char* what;
        float z;
        int layer;
        const char* tag;
        float reach;
        bool seen;
    } cases[] = {
        {"own lane", 12, kLane0, RoadSense::kObstacleTag, 30, true},
        {"shared layer 0", 12, 0, RoadSense::kObstacleTag, 30, true},
        {"next lane", 12, 10, RoadSense::kObstacleTag, 30, false},
        {"last lane", 12, 12, RoadSense::kObstacleTag, 30, false},
        {"untagged", 12, kLane0, "Untagged", 30, false},
        {"beyond reach", 12, kLane0, RoadSense::kObstacleTag, 5, false},
        {"behind the wheel", -8, kLane0, RoadSense::kObstacleTag, 30, false},
        {"over the wheel now", 0, kLane0, RoadSense::kObstacleTag, 30, true},
    };
    for (const auto& c : cases) {
        GameObject* bar = Bar(c.z, c.layer, c.tag);
        Step();
        EXPECT_EQ(sense.ObstacleAhead(view, c.reach) != RoadSense::kNone, c.seen) << c.what;
        // Each bar is destroyed and stepped away before the next case; one left at z 12 on the
        // wheel's lane would turn the following "not seen" cases into failures.
        engine::Object::Destroy(bar);
        Step();
    }
}

// The small wheel's top at 0.96 m is clear of the bar's underside at 1.4 m, so zero does not mean
// contact: it means that growing here is already blocked.
TEST_F(RoadSenseTest, UnderABarTheDistanceIsZero) {
    Bar(0, kLane0);
    Step();
    EXPECT_EQ(sense.ObstacleAhead(view, 30), 0.0f);
}

TEST_F(RoadSenseTest, AWheelOnTheFloorIsGroundedAndOneHighAboveItFlies) {
    Step();
    EXPECT_FALSE(sense.Airborne(view));
    view.position.y = 3.0f;
    wheel->transform().SetPosition(view.position);
    Step();
    EXPECT_TRUE(sense.Airborne(view));
}

TEST_F(RoadSenseTest, TheWheelsOwnColliderAndTriggersAreNotGround) {
    // Lifted 2 m: only the wheel itself and a trigger plate are near it.
    view.position.y = 2.5f;
    // The wheel's underside is now at 2.5 - 0.48 = 2.02 m, only 0.27 m above the plate's top at
    // 1.75 m; the floor is 2 m down.
    wheel->transform().SetPosition(view.position);
    Box("Plate", {0, 1.5f, 0}, {2, 0.5f, 2}, true, kLane0);
    Step();
    EXPECT_TRUE(sense.Airborne(view));
    // The counter-check: with the same scene and no `self`, the answer flips, which proves that
    // the result above rests on skipping the wheel's own collider.
    WheelView blind = view;
    blind.self = nullptr;
    EXPECT_FALSE(sense.Airborne(blind)) << "without knowing itself, the wheel would stand on its own collider";
}

// Both limits are inclusive: with 1 m behind and 8 m ahead, z -1 and 8 count while -1.5 and 8.5 do
// not. An inactive pickup does not count even at z 5.
TEST_F(RoadSenseTest, APickupCountsFromJustBehindToTheDistanceAhead) {
    GameObject* near = GameObject::Create("Pickup");
    std::vector<engine::Ref<GameObject>> pickups{engine::Ref<GameObject>(near)};
    const struct {
        float z;
        bool active;
        bool nearBy;
    } cases[] = {
        {5, true, true}, {8, true, true}, {8.5f, true, false}, {-1, true, true},
        {-1.5f, true, false}, {5, false, false},
    };
    for (const auto& c : cases) {
        // The pickup lies 2.2 m to the side of the wheel and still counts, so only the distance
        // along z decides. PickupNear works from the list it is given, and no Step is needed after
        // a move.
        near->transform().SetPosition({-2.2f, 0.5f, c.z});
        near->SetActive(c.active);
        EXPECT_EQ(RoadSense::PickupNear(view, pickups, 1.0f, 8.0f), c.nearBy) << "z " << c.z << " active " << c.active;
    }
    // The list keeps its reference after the object is destroyed, so PickupNear has to cope with
    // entries whose object is gone.
    engine::Object::Destroy(near);
    Step();
    EXPECT_FALSE(RoadSense::PickupNear(view, pickups, 1.0f, 8.0f)) << "a collected (destroyed) pickup is gone";
}

}  // namespace
}  // namespace bot
