// What the smart bot sees: "scene" obstacles a big wheel cannot pass on its own lane or the
// shared layer, flying, pickups and track elements coming up. A small physics world of
// boxes on layers, some carrying the elements' behaviours.
#include <limits>

#include <gtest/gtest.h>

#include "game/session/bot/RoadSense.h"
#include "engine/core/Ref.h"
#include "game/track/BoardReset.h"
#include "game/track/BridgeControl.h"
#include "game/track/CubeCollider.h"
#include "game/track/DontFall.h"
#include "game/track/GlassCollider.h"
#include "game/track/GliderColider.h"
#include "game/track/GlidingCollider.h"
#include "game/track/SandCollider.h"
#include "game/track/SpringCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace bot {
namespace {

using engine::GameObject;

// Layer 9 is what view.lane 0 stands for in these tests. Layers 10 and 12 serve as other lanes
// further down, and layer 0 as the one shared between lanes.
constexpr int kLane0 = 9;  // the player's lane layer

// The wheel exists twice here: as a body in the physics world and as the view handed to the sense.
// A test that moves the wheel has to change both and then call Step before it asks again, or the
// sense is told one place while the collider stands in another.
class RoadSenseTest : public engine::test::PhysicsFixture {
protected:
    // A small wheel resting on a 100 m floor of its lane at z = 0.
    void SetUp() override {
        // The floor's top lies at y 0 (centre -0.5, half height 0.5), so a wheel of radius 0.48
        // with its centre at y 0.48 just touches it. It runs from z -10 to 90, which leaves road
        // under everything the tests place.
        Box("Floor", {0, -0.5f, 40}, {2, 1, 100}, false, kLane0);
        wheel = Sphere("Wheel", {0, 0.48f, 0}, 0.48f);
        wheel->SetLayer(kLane0);
        view.position = {0, 0.48f, 0};
        view.radius = 0.48f;
        // The obstacle tests depend on this size, not on the current one: the wheel stays small,
        // yet a bar counts because a wheel of radius 1.8 would hit it.
        view.bigRadius = 1.8f;
        view.lane = 0;
        // The sense needs the wheel's own collider to leave it out of its answers; the trigger
        // test below shows what happens with null here.
        view.self = wheel->GetComponent<engine::SphereCollider>();
    }

    // A low bar: a small wheel (0.96 m high) rolls under it, a big one (3.6 m) does not.
    GameObject* Bar(float z, int layer, const char* tag = RoadSense::kObstacleTag) {
        // The bar spans y 1.4 to 1.8 and 0.25 m either side of z. The small wheel's top at 0.96
        // clears it by 0.44 m.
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
    // This has to stop the test, since kNone is a marker for nothing found and the range checks
    // below would mean nothing on it.
    ASSERT_NE(d, RoadSense::kNone);
    // A grown wheel (radius 1.8) reaches the bar's near face (z 11.75) from about 10 m on.
    EXPECT_GT(d, 7.0f);
    // The near face is at 12 - 0.25 = 11.75, so a larger answer would put the bar further off than
    // it stands. The lower bound of 7 leaves room for a cautious answer but rejects one that comes
    // far too early.
    EXPECT_LE(d, 11.75f);
}

TEST_F(RoadSenseTest, OnlySceneObstaclesOfItsOwnLaneOrTheSharedLayerWithinReachCount) {
    const struct {
        const char* what;
        // The wheel stays at z 0, so this is also the bar's distance from the wheel's centre,
        // negative behind it.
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
        // The bar must be gone before the next row. One left at z 12 on the wheel's lane would be
        // seen in the "next lane" row, which expects nothing. The Step after Destroy lets the
        // removal take effect.
        engine::Object::Destroy(bar);
        Step();
    }
}

TEST_F(RoadSenseTest, UnderABarTheDistanceIsZero) {
    Bar(0, kLane0);
    Step();
    // The small wheel does not touch this bar, but a grown one would overlap it at once. The
    // answer is exactly zero, neither negative nor kNone, so a caller can still tell a bar
    // overhead from a free road.
    EXPECT_EQ(sense.ObstacleAhead(view, 30), 0.0f);
}

TEST_F(RoadSenseTest, AWheelOnTheFloorIsGroundedAndOneHighAboveItFlies) {
    Step();
    EXPECT_FALSE(sense.Airborne(view));
    // With the centre at y 3 the wheel's lowest point is 2.52 m above the floor.
    view.position.y = 3.0f;
    wheel->transform().SetPosition(view.position);
    Step();
    EXPECT_TRUE(sense.Airborne(view));
}

TEST_F(RoadSenseTest, TheWheelsOwnColliderAndTriggersAreNotGround) {
    // Lifted 2 m: only the wheel itself and a trigger plate are near it.
    view.position.y = 2.5f;
    wheel->transform().SetPosition(view.position);
    // The plate's top is at y 1.75 and the wheel's lowest point at 2.02, a gap of 0.27 m. It is a
    // trigger, so it must not count as ground however near it is.
    Box("Plate", {0, 1.5f, 0}, {2, 0.5f, 2}, true, kLane0);
    Step();
    EXPECT_TRUE(sense.Airborne(view));
    // A copy keeps the fixture's view whole while the same world is asked again without the
    // wheel's own collider.
    WheelView blind = view;
    blind.self = nullptr;
    EXPECT_FALSE(sense.Airborne(blind)) << "without knowing itself, the wheel would stand on its own collider";
}

// Both ends of the range count: with 1 m behind and 8 m ahead, z -1 and 8 are near while -1.5 and
// 8.5 are not. The distance runs from the wheel's centre, not its front as for track elements. The
// pickup stands 2.2 m to the side, which does not rule it out.
TEST_F(RoadSenseTest, APickupCountsFromJustBehindToTheDistanceAhead) {
    GameObject* near = GameObject::Create("Pickup");
    // The list holds Refs so that it can outlive its pickups. After the Destroy at the end the
    // entry is still in the list, and PickupNear has to pass over it.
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
        near->transform().SetPosition({-2.2f, 0.5f, c.z});
        // An inactive pickup must not count even at a distance that otherwise would, as the last
        // row at z 5 checks.
        near->SetActive(c.active);
        EXPECT_EQ(RoadSense::PickupNear(view, pickups, 1.0f, 8.0f), c.nearBy) << "z " << c.z << " active " << c.active;
    }
    engine::Object::Destroy(near);
    Step();
    EXPECT_FALSE(RoadSense::PickupNear(view, pickups, 1.0f, 8.0f)) << "a collected (destroyed) pickup is gone";
}

// A 2 m long element from z 9 to 11 in front of the wheel (front at z 0.48): 8.52 m ahead.
constexpr float kElementZ = 10.0f;
constexpr float kElementAhead = 9.0f - 0.48f;

class ElementSenseTest : public RoadSenseTest {
protected:
    // An element's collider: a 2 m deep box across the lane at z, with the behaviour `add`
    // puts on it (on the box itself, or on a parent for a bridge).
    template <class Add>
    GameObject* Element(float z, int layer, bool trigger, Add add) {
        // The box reaches 1 m either way from z, so its near end is at z - 1. It lies on the road,
        // from y 0 to 0.4.
        GameObject* box = Box("Element", {0, 0.2f, z}, {1.36f, 0.4f, 2.0f}, trigger, layer);
        add(*box);
        return box;
    }
};

TEST_F(ElementSenseTest, EachElementIsKnownByTheBehaviourOnItsCollider) {
    const struct {
        const char* what;
        TrackElement element;
        bool trigger;
        void (*add)(GameObject&);
    } cases[] = {
        {"sand", TrackElement::Sand, true, [](GameObject& g) { g.AddComponent<game::SandCollider>(); }},
        {"spring", TrackElement::Spring, true, [](GameObject& g) { g.AddComponent<game::SpringCollider>(); }},
        {"tilting block", TrackElement::TiltBlock, false, [](GameObject& g) { g.AddComponent<game::CubeCollider>(); }},
        {"glider pickup", TrackElement::GliderPickup, true,
         [](GameObject& g) { g.AddComponent<game::GliderColider>(); }},
        {"glide ramp", TrackElement::GlideRamp, true, [](GameObject& g) { g.AddComponent<game::GlidingCollider>(); }},
        {"glass", TrackElement::Glass, true, [](GameObject& g) { g.AddComponent<game::GlassCollider>(); }},
        {"tipping board", TrackElement::Board, false, [](GameObject& g) { g.AddComponent<game::DontFall>(); }},
        {"loose board", TrackElement::Board, false, [](GameObject& g) { g.AddComponent<game::BoardReset>(); }},
        {"bridge deck", TrackElement::Bridge, false,
         [](GameObject& g) {
             // Here the behaviour sits on the parent and the collider on the child, so the sense
             // has to look above the collider's own object. The expected distance is the same as
             // in the other rows, so the new parent must not shift the box.
             GameObject* piece = GameObject::Create("Bridge");
             piece->AddComponent<game::BridgeControl>();
             g.transform().SetParent(&piece->transform(), true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* element = Element(kElementZ, kLane0, c.trigger, c.add);
        Step();
        ElementsAhead seen;
        sense.LookForElements(view, 30, seen);
        // Going through every kind also catches a collider reported as two kinds at once, which a
        // check of the expected kind alone would miss.
        for (std::size_t k = 0; k < kTrackElementCount; ++k) {
            if (k == static_cast<std::size_t>(c.element)) {
                EXPECT_NEAR(seen.ahead[k], kElementAhead, 0.01f);
            } else {
                EXPECT_EQ(seen.ahead[k], RoadSense::kNone) << "element kind " << k;
            }
        }
        // For the bridge the root is the parent piece, so destroying the box alone would leave
        // that piece behind. In the other rows the root is the box itself.
        GameObject* root = &element->transform().root().gameObject();
        engine::Object::Destroy(root);
        Step();
    }
}

// What a collider is, is remembered between looks, and looked at again when its object gains
// or loses a behaviour or moves under another parent.
TEST_F(ElementSenseTest, AColliderIsSeenAgainWhenItsObjectChanges) {
    GameObject* box = Element(kElementZ, kLane0, true, [](GameObject&) {});
    GameObject* bridge = GameObject::Create("Bridge");
    bridge->AddComponent<game::BridgeControl>();
    Step();
    // The lambda asks the fixture's one sense each time, so what it remembered from the last look
    // is still there, while the result starts fresh.
    auto nearest = [&](TrackElement e) {
        ElementsAhead seen;
        sense.LookForElements(view, 30, seen);
        return seen[e];
    };
    EXPECT_EQ(nearest(TrackElement::Spring), RoadSense::kNone) << "a plain box";
    auto* spring = box->AddComponent<game::SpringCollider>();
    // No Step comes between adding the behaviour and this look, so the remembered "plain box" has
    // to be dropped without one.
    EXPECT_NEAR(nearest(TrackElement::Spring), kElementAhead, 0.01f) << "a spring once it has the behaviour";
    engine::Object::Destroy(spring);
    Step();
    EXPECT_EQ(nearest(TrackElement::Spring), RoadSense::kNone) << "its behaviour removed";
    box->transform().SetParent(&bridge->transform(), true);
    Step();
    EXPECT_NEAR(nearest(TrackElement::Bridge), kElementAhead, 0.01f) << "moved under a bridge piece";
}

// The wheel covers z -0.48 to 0.48. A box centred at -0.6 ends at 0.4, still beside the wheel, and
// gives 0; one centred at -3 ends at -2 and is not seen. The reach is measured from the front:
// 8.62 finds the element at 8.52, and 8.42 does not.
TEST_F(ElementSenseTest, OnlyElementsOfItsLaneFromItsBackToTheReachCount) {
    const struct {
        const char* what;
        float z;
        int layer;
        float reach;
        float ahead;  // kNone: not seen
    } cases[] = {
        {"ahead", kElementZ, kLane0, 30, kElementAhead},
        {"shared layer 0", kElementZ, 0, 30, kElementAhead},
        {"next lane", kElementZ, 10, 30, RoadSense::kNone},
        {"just within reach", kElementZ, kLane0, kElementAhead + 0.1f, kElementAhead},
        {"beyond reach", kElementZ, kLane0, kElementAhead - 0.1f, RoadSense::kNone},
        {"under the wheel", 0.5f, kLane0, 30, 0.0f},
        {"ends just behind the wheel's front", -0.6f, kLane0, 30, 0.0f},
        {"wholly behind the wheel", -3.0f, kLane0, 30, RoadSense::kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* sand = Element(c.z, c.layer, true, [](GameObject& g) { g.AddComponent<game::SandCollider>(); });
        Step();
        ElementsAhead seen;
        sense.LookForElements(view, c.reach, seen);
        if (c.ahead == RoadSense::kNone) {
            EXPECT_EQ(seen[TrackElement::Sand], RoadSense::kNone);
        } else {
            EXPECT_NEAR(seen[TrackElement::Sand], c.ahead, 0.01f);
        }
        engine::Object::Destroy(sand);
        Step();
    }
}

TEST_F(ElementSenseTest, TheNearestOfAKindCountsAndTellsWhetherABlockLeans) {
    // The far block is made first, so an answer that simply took the first block created would
    // fail. Its near end is 18.52 m ahead, against 8.52 m for the near one.
    GameObject* farBlock = Element(20, kLane0, false, [](GameObject& g) { g.AddComponent<game::CubeCollider>(); });
    GameObject* nearBlock = Element(kElementZ, kLane0, false, [](GameObject& g) { g.AddComponent<game::CubeCollider>(); });
    farBlock->GetComponent<game::CubeCollider>()->_onChange = true;
    Step();
    ElementsAhead seen;
    sense.LookForElements(view, 30, seen);
    EXPECT_NEAR(seen[TrackElement::TiltBlock], kElementAhead, 0.01f);
    EXPECT_FALSE(seen.blockTilted) << "the far block leans, the near one does not";
    // The flag is changed without a Step, so the look must read it afresh and not from what it
    // remembers about the collider.
    nearBlock->GetComponent<game::CubeCollider>()->_onChange = true;
    sense.LookForElements(view, 30, seen);
    EXPECT_TRUE(seen.blockTilted);
    // A limit equal to the distance itself still counts as within; 0.1 m less does not.
    EXPECT_TRUE(seen.Within(TrackElement::TiltBlock, kElementAhead));
    EXPECT_FALSE(seen.Within(TrackElement::TiltBlock, kElementAhead - 0.1f));
}

TEST_F(ElementSenseTest, ABlockHangingAtAGrownWheelsTopIsSeenAtAShortReach) {
    // A tilting block hangs 3.3 m over the road, where a grown wheel (3.6 m high) grazes it;
    // a slow wheel looks only 3 m ahead.
    GameObject* block = Element(3.0f, kLane0, false, [](GameObject& g) { g.AddComponent<game::CubeCollider>(); });
    // The block's centre is half its 3.4 m height above its lower edge, which puts that edge at y
    // 3.3. The grown wheel's top at 3.6 is 0.3 m higher, so the search has to reach that far up
    // although the wheel is small now.
    block->transform().SetPosition({0, 3.3f + 1.7f, 3.0f});
    block->GetComponent<engine::BoxCollider>()->size = {1.3f, 3.4f, 1.0f};
    Step();
    ElementsAhead seen;
    sense.LookForElements(view, 3.0f, seen);
    // The new size is 1 m deep, so the near face is at z 2.5 and the distance is 2.02 m, inside
    // the reach of 3.
    EXPECT_NEAR(seen[TrackElement::TiltBlock], 2.5f - 0.48f, 0.01f);
}

TEST_F(ElementSenseTest, ATurnedBoxIsMeasuredByItsCornersAndTheWheelIsNotAnElement) {
    // A 2 m box turned 90 degrees about y spans its 1.36 m width along z: near end 10 - 0.68.
    GameObject* block = Element(kElementZ, kLane0, false, [](GameObject& g) { g.AddComponent<game::CubeCollider>(); });
    // Unturned, the box would begin at z 9 and give 8.52 m. Turned, it begins at 9.32 and gives
    // 8.84 m, a difference far above the tolerance of 0.01.
    block->transform().SetEulerAngles({0, 90, 0});
    // Glass on the wheel itself would be found at the wheel's own place if its collider were not
    // left out.
    wheel->AddComponent<game::GlassCollider>();
    Step();
    ElementsAhead seen;
    sense.LookForElements(view, 30, seen);
    EXPECT_NEAR(seen[TrackElement::TiltBlock], kElementZ - 0.68f - 0.48f, 0.01f);
    EXPECT_EQ(seen[TrackElement::Glass], RoadSense::kNone) << "the wheel's own collider is skipped";
}

}  // namespace
}  // namespace bot
