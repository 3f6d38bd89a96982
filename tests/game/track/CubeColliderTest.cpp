// The tilting block: an enlarged wheel on a flat block tips it into a ramp, a small wheel
// starting to touch a ramp lays it flat, nothing else changes it, the physics meets the block
// where it is drawn, and a reset lays it flat.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Euler.h"
#include "engine/core/Object.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/framework/Message.h"
#include "game/track/CubeCollider.h"
#include "tests/game/track/TrackFixture.h"
#include "tests/support/AllocationCounter.h"

namespace game::test {
namespace {

using engine::GameObject;

// Given to the block in the template and used as the ray's mask in TopAboveCentre, so a wheel on
// another layer resting on the block does not stop the ray.
constexpr int kBlockLayer = 8;
// Top of the block straight above its centre: 0.1 m flat; tilted 60 degrees the 0.2 m
// slab's top crosses that line at 0.02 + 0.1 / cos 60 = 0.22 m.
constexpr float kFlatTop = 0.1f;
constexpr float kTiltedTop = 0.22f;
// Local to the piece root. With the root at z 30 the tilted centre is at world z 30 - 0.4 = 29.6,
// the z used by both Drop and the ray.
const glm::vec3 kTiltedCentre{0.0f, 0.02f, -0.4f};

// BigWheelColliderOnChild puts the WheelControl on the body's object and the collider on a child,
// so the object that touches the block has no WheelControl itself.
enum class Toucher { SmallWheel, BigWheel, BigWheelColliderOnChild, Stone };

class CubeTest : public TrackTest {
protected:
    // A solid block 1 x 0.2 x 2 m under a piece root at (0, 0, 30).
    CubeCollider* MakeBlock() {
        auto piece = MakeTemplate({{"name", "TiltPiece"},
                                   {"children",
                                    {{{"name", "Block"},
                                      {"layer", kBlockLayer},
                                      {"components", {{{"type", "BoxCollider"}, {"size", {1, 0.2, 2}}}, {{"type", "CubeCollider"}}}}}}}});
        // The block is a child of the placed root, so flat means local position zero and no
        // rotation, wherever the piece stands.
        GameObject* go = engine::Object::Instantiate(piece, glm::vec3(0, 0, 30), glm::quat(1, 0, 0, 0));
        return go->transform().GetChild(0)->gameObject().GetComponent<CubeCollider>();
    }
    // Something falling onto the block from 2 m above the tilted centre.
    GameObject* Drop(Toucher who) {
        // The flat block spans z 29 to 31, so something falling at 29.6 meets it in either pose.
        const glm::vec3 at{0.0f, 2.5f, 29.6f};
        if (who == Toucher::SmallWheel || who == Toucher::BigWheel) {
            WheelControl* wheel = MakeAi(1, at);
            // The state is set before the fall, so it is already in place at the first contact.
            wheel->_wheelState = who == Toucher::BigWheel ? WheelState::MAX : WheelState::MIN;
            BodyOf(wheel).useGravity = true;
            return &wheel->gameObject();
        }
        GameObject* go = GameObject::Create(who == Toucher::Stone ? "Stone" : "WheelWithChildCollider");
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->mass = 10.0f;
        if (who == Toucher::Stone) {
            go->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        } else {
            auto* wheel = go->AddComponent<WheelControl>();
            wheel->SetEnabled(false);
            // The state is MAX, so the block would tilt if it looked for the wheel on the body
            // instead of on the touching collider's object.
            wheel->_wheelState = WheelState::MAX;
            GameObject::Create("Tyre", &go->transform())->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        }
        return go;
    }
    // Height of the block's top straight above the tilted centre, as the physics sees it.
    static float TopAboveCentre() {
        engine::RaycastHit hit;
        // A miss returns -1, far from both expected heights, so the caller's check fails instead
        // of passing by accident.
        if (!engine::Physics::Raycast({0, 5, 29.6f}, {0, -1, 0}, hit, 10.0f, engine::LayerBit(kBlockLayer))) return -1;
        return hit.point.y;
    }
    static void ExpectFlat(CubeCollider* block) {
        EXPECT_FALSE(block->_onChange);
        EXPECT_EQ(block->transform().localPosition(), glm::vec3(0.0f));
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared; 1 means equal.
        EXPECT_NEAR(glm::abs(glm::dot(block->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
    }
    static void ExpectTilted(CubeCollider* block) {
        EXPECT_TRUE(block->_onChange);
        EXPECT_EQ(block->transform().localPosition(), kTiltedCentre);
        const glm::quat tilt = engine::EulerToQuat({60, 0, 0});
        EXPECT_NEAR(glm::abs(glm::dot(block->transform().rotation(), tilt)), 1.0f, 1e-6f);
    }
};

// One row of the touch table: the pose before, what falls on the block, and the pose expected
// after. The name also becomes the test's suffix, so it must be unique and use only letters,
// digits and underscores.
struct TouchCase {
    const char* name;
    bool startTilted;
    Toucher who;
    bool endTilted;
};
// gtest finds this by overload and prints the case name in failures instead of the struct's raw
// bytes.
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class CubeTouchTest : public CubeTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(CubeTouchTest, OnlyABigWheelTiltsAndOnlyASmallWheelLaysFlat) {
    const TouchCase& c = GetParam();
    CubeCollider* block = MakeBlock();
    // Tilts the block without any wheel, so the thing dropped later is the first to touch the
    // ramp.
    if (c.startTilted) block->Tilt();
    // A step lets the physics take over the pose before the ray is cast. The two heights differ by
    // 0.12 m, so the 0.01 m tolerance cannot confuse them.
    Step();
    EXPECT_NEAR(TopAboveCentre(), c.startTilted ? kTiltedTop : kFlatTop, 0.01f);

    Drop(c.who);
    // The 0.5 m sphere starts with its underside at 2.0 m and falls 1.9 m to the flat top, about
    // 0.62 s at 9.81 m/s², which leaves time to touch and react.
    Run(1.0f);

    if (c.endTilted) {
        ExpectTilted(block);
    } else {
        ExpectFlat(block);
    }
    Step();
    EXPECT_NEAR(TopAboveCentre(), c.endTilted ? kTiltedTop : kFlatTop, 0.01f) << "the physics has the drawn pose";
}

INSTANTIATE_TEST_SUITE_P(
    Touches, CubeTouchTest,
    ::testing::Values(TouchCase{"flat_big_wheel_tilts", false, Toucher::BigWheel, true},
                      TouchCase{"flat_small_wheel_stays_flat", false, Toucher::SmallWheel, false},
                      TouchCase{"flat_wheel_whose_collider_is_on_a_child_stays_flat", false,
                                Toucher::BigWheelColliderOnChild, false},
                      TouchCase{"flat_stone_stays_flat", false, Toucher::Stone, false},
                      TouchCase{"tilted_small_wheel_lays_flat", true, Toucher::SmallWheel, false},
                      TouchCase{"tilted_big_wheel_stays_tilted", true, Toucher::BigWheel, true},
                      TouchCase{"tilted_stone_stays_tilted", true, Toucher::Stone, true}),
    [](const auto& param) { return std::string(param.param.name); });

// Laying flat belongs to the start of a contact. The wheel tilts the block while big, then turns
// small without leaving it, so no new touch begins and the ramp has to stay.
TEST_F(CubeTest, AWheelShrinkingOnTheRampDoesNotLayItFlatOnlyANewTouchDoes) {
    CubeCollider* block = MakeBlock();
    GameObject* go = Drop(Toucher::BigWheel);
    auto* wheel = go->GetComponent<WheelControl>();
    Run(0.7f);
    ASSERT_TRUE(block->_onChange);
    // Held on the ramp: it keeps touching while it shrinks.
    BodyOf(wheel).constraints = engine::RigidbodyConstraints::FreezePosition;
    // Only the state changes here; the frozen position keeps the wheel from falling away and
    // touching again.
    wheel->_wheelState = WheelState::MIN;
    Run(0.5f);
    EXPECT_TRUE(block->_onChange);
}

TEST_F(CubeTest, ResetLaysTheBlockFlatAndForgetsTheWheel) {
    CubeCollider* block = MakeBlock();
    Drop(Toucher::BigWheel);
    Run(1.0f);
    ASSERT_TRUE(block->_onChange);
    // The pose is checked with no step in between, so the block must react while the message is
    // being sent. The later step is for the physics, which the ray asks.
    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    ExpectFlat(block);
    EXPECT_FALSE(block->_wheel);
    Step();
    EXPECT_NEAR(TopAboveCentre(), kFlatTop, 0.01f);
}

// Both wheels come from MakeAi with lane 1, which is the number at the end of each entry.
// Comparing the whole list also rejects repeated events while a wheel stays on the block.
TEST_F(CubeTest, TiltAndFlatAreTracedWithTheWheelsLane) {
    TrackEventLog log;
    MakeBlock();
    Drop(Toucher::BigWheel);
    Run(1.0f);
    Drop(Toucher::SmallWheel);
    Run(1.0f);
    log.Stop();
    EXPECT_EQ(log.seen, (std::vector<std::string>{"CubeCollider tilt 1", "CubeCollider flat 1"}));
}

TEST_F(CubeTest, AStepOnTheBlockDoesNotAllocate) {
    CubeCollider* block = MakeBlock();
    GameObject* go = Drop(Toucher::SmallWheel);
    Run(1.0f);
    // Makes sure the block has remembered the wheel, so the calls measured below run in that state
    // and not with an empty reference.
    ASSERT_TRUE(block->_wheel);
    // Built outside the counted lambda, so that only what OnCollisionStay allocates is measured.
    // Calling the handler directly also keeps the physics step out of the count.
    engine::Collision collision(*go->GetComponent<engine::Collider>(), {}, glm::vec3(0.0f));
    EXPECT_EQ(rolltest::AllocationsOf([&] {
                  for (int i = 0; i < 5; ++i) block->OnCollisionStay(collision);
              }),
              0);
}

}  // namespace
}  // namespace game::test
