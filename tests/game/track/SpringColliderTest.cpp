// Springs: the one-step throw up on every entry and the opening animation, the push-down
// of only the wheel recorded at the last entry when its lane starts the final acceleration,
// and the reset that closes the spring and stops a push-down half way.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Trace.h"
#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "game/framework/Message.h"
#include "game/track/SpringCollider.h"
#include "tests/game/track/TrackFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

constexpr float kSpringForce = 100.0f;               // N for one step on 10 kg: 0.2 m/s
constexpr float kLaunch = kSpringForce * 0.02f / 10.0f;
// A whole push-down of 500 N on 10 kg: 0 rising to 500 N over 0.5 s with the out-quad ease,
// one 0.02 s step per tween frame.
constexpr float kFullPushDown = 17.16f;

// Fixture for the spring tests. It builds a two-state controller in memory, a spring piece whose
// animator it remembers, and a way to drive a wheel through. The animator member belongs to the
// spring made last, so a test with several springs would have to keep its own pointers.
class SpringTest : public TrackTest {
protected:
    SpringTest() {
        std::string problem;
        controller = engine::AnimatorController::FromJson({{"states", {{{"name", "Idle"}}, {{"name", "Open"}}}}},
                                                          "test-spring", problem);
        // EXPECT rather than ASSERT, because googletest's fatal assertions cannot be used in a
        // constructor.
        EXPECT_TRUE(controller) << problem;
    }

    // A spring trigger at `at` (2 x 1 x 2 m) whose animator sits two levels down.
    SpringCollider* MakeSpring(const glm::vec3& at = {0, 0, 0}) {
        GameObject* go = GameObject::Create("SpringPiece");
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2.0f, 1.0f, 2.0f};
        // The extra level means that a lookup limited to the piece itself or its direct children
        // would miss the animator.
        GameObject* look = GameObject::Create("Look", &go->transform());
        GameObject* visual = GameObject::Create("Spring", &look->transform());
        animator = visual->AddComponent<engine::Animator>();
        animator->SetController(controller);
        auto* spring = go->AddComponent<SpringCollider>();
        // Replaces the default of 5000 N, which by the same sum would launch the 10 kg wheel at 10
        // m/s instead of 0.2 m/s.
        spring->springForce = kSpringForce;
        return spring;
    }
    // Drives the wheel through the spring: in for one step, then out again.
    void PassThrough(WheelControl* wheel) {
        wheel->transform().SetPosition({0, 0, 0});
        Step();
        // The trigger ends 1 m from its centre, so z = 20 is outside and the next pass counts as a
        // new entry. This second step also gives the launch force time to act. Moving the wheel
        // does not reset its velocity, so launches add up over passes.
        wheel->transform().SetPosition({0, 0, 20});
        Step();
    }
    static float Vy(WheelControl* wheel) { return BodyOf(wheel).velocity().y; }

    std::shared_ptr<const engine::AnimatorController> controller;
    engine::Animator* animator = nullptr;
};

TEST_F(SpringTest, EveryEntryThrowsTheWheelUpOnceAndOpensTheSpring) {
    SpringCollider* spring = MakeSpring();
    WheelControl* ai = MakeAi(1, {0, 0, 20});
    EXPECT_EQ(animator->currentStateName(), "Idle");

    PassThrough(ai);
    // The wheel has already left, yet it stays recorded. The push-down depends on this, as it
    // comes after the wheel has gone through.
    EXPECT_EQ(spring->_wheel.get(), ai);
    EXPECT_EQ(spring->_anim.get(), animator);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_NEAR(Vy(ai), kLaunch, 1e-5f);
    Step(10);
    EXPECT_NEAR(Vy(ai), kLaunch, 1e-5f) << "a force for one step, not a lasting push";

    PassThrough(ai);
    // The second launch adds to the first: 0.2 + 0.2 = 0.4 m/s.
    EXPECT_NEAR(Vy(ai), 2 * kLaunch, 1e-5f);
}

TEST_F(SpringTest, AWheellessColliderIsIgnored) {
    SpringCollider* spring = MakeSpring();
    GameObject* stone = GameObject::Create("Stone");
    stone->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    stone->AddComponent<engine::Rigidbody>()->useGravity = false;
    Step(2);
    EXPECT_FALSE(spring->_wheel);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(stone->GetComponent<engine::Rigidbody>()->velocity(), glm::vec3(0.0f));
}

// Who is pushed when a lane starts its final acceleration. The first wheel to pass is on lane 1
// and the last on lane 2, and the spring remembers just the latter.
struct PushDownCase {
    const char* name;
    int lane;       // payload of REACH_END_ACCELERATE
    bool firstPushed;
    bool lastPushed;
};
void PrintTo(const PushDownCase& c, std::ostream* os) { *os << c.name; }

class SpringPushDownTest : public SpringTest, public ::testing::WithParamInterface<PushDownCase> {};

TEST_P(SpringPushDownTest, OnlyTheWheelOfTheLastEntryIsPushedAndOnlyForItsLane) {
    const PushDownCase& c = GetParam();
    MakeSpring();
    WheelControl* first = MakeAi(1, {0, 0, 20});
    WheelControl* last = MakeAi(2, {0, 0, 20});
    PassThrough(first);
    PassThrough(last);
    // Both wheels get the same known velocity. The forward part of 3 m/s is there to show that the
    // push-down touches the vertical part alone.
    BodyOf(first).SetVelocity({0, kLaunch, 3});
    BodyOf(last).SetVelocity({0, kLaunch, 3});

    // Handled within the call: the vertical speed is checked next without a step in between.
    Message::Send(MsgType::REACH_END_ACCELERATE, c.lane);
    // The vertical speed goes at once; the other components stay.
    EXPECT_EQ(BodyOf(last).velocity(), c.lastPushed ? glm::vec3(0, 0, 3) : glm::vec3(0, kLaunch, 3));
    // Twice the 0.5 s push-down, so the whole force curve has run out before the speeds are read.
    Run(1.0f);

    // Over 25 steps the eased factors 1 - (1 - k/25)² add up to 25 - 7.84 = 17.16, and 500 N for
    // 0.02 s on 10 kg is 1 m/s, hence 17.16 m/s down. Had the launch speed not been cleared first,
    // the result would be -16.96, outside the tolerance of 0.02.
    EXPECT_NEAR(Vy(first), c.firstPushed ? -kFullPushDown : kLaunch, 0.02f);
    EXPECT_NEAR(Vy(last), c.lastPushed ? -kFullPushDown : kLaunch, 0.02f);
    EXPECT_FLOAT_EQ(BodyOf(last).velocity().z, 3.0f);
}

// In the middle case lane 1 did pass the spring, but the later entry on lane 2 replaced it, so
// neither wheel is pushed.
INSTANTIATE_TEST_SUITE_P(Lanes, SpringPushDownTest,
                         ::testing::Values(PushDownCase{"lane_of_the_last_entry", 2, false, true},
                                           PushDownCase{"lane_of_an_earlier_entry", 1, false, false},
                                           PushDownCase{"lane_that_never_entered", 3, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SpringTest, ResetClosesTheSpringAndStopsThePushDownHalfWay) {
    SpringCollider* spring = MakeSpring();
    WheelControl* ai = MakeAi(1, {0, 0, 20});
    PassThrough(ai);
    Message::Send(MsgType::REACH_END_ACCELERATE, 1);
    Step(10);
    // Makes sure the push-down is really under way; otherwise the inactive check after the reset
    // would prove nothing.
    EXPECT_TRUE(spring->_downTweener.IsActive());

    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(spring->_downTweener.IsActive());
    Step();  // a force queued before the reset still acts once
    const float vy = Vy(ai);
    EXPECT_LT(vy, 0.0f);
    // Ten of the 25 steps add up to about 3.8 m/s, as the force is still rising, against a limit
    // of 8.58 m/s.
    EXPECT_GT(vy, -kFullPushDown / 2) << "stopped well before the end";
    Run(1.0f);
    EXPECT_FLOAT_EQ(Vy(ai), vy);
}

TEST_F(SpringTest, APushDownOutlivingItsWheelOrSpringIsHarmless) {
    SpringCollider* spring = MakeSpring();
    WheelControl* ai = MakeAi(1, {0, 0, 20});
    PassThrough(ai);
    Message::Send(MsgType::REACH_END_ACCELERATE, 1);
    Step(5);
    engine::Object::Destroy(&ai->gameObject());
    // About 20 steps of the push-down remain when the wheel goes. They must run out without
    // touching the destroyed body.
    Run(1.0f);
    EXPECT_FALSE(spring->_rigidbody);

    WheelControl* other = MakeAi(2, {0, 0, 20});
    PassThrough(other);
    Message::Send(MsgType::REACH_END_ACCELERATE, 2);
    Step(5);
    engine::Object::Destroy(&spring->gameObject());
    // As with the reset, a force queued before the destruction may still act once, so the
    // reference speed is taken after this step.
    Step();
    const float vy = Vy(other);
    Run(1.0f);
    EXPECT_FLOAT_EQ(Vy(other), vy) << "the push-down went with its spring";
    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);  // a destroyed spring no longer listens
}

TEST_F(SpringTest, FieldsFromThePieceAndTheirDefaults) {
    auto piece = MakeTemplate(
        {{"name", "Piece"},
         {"children",
          {{{"name", "Tuned"}, {"components", {{{"type", "SpringCollider"}, {"springForce", 900}, {"endForce", 40}}}}},
           {{"name", "Plain"}, {"components", {{{"type", "SpringCollider"}}}}}}}});
    ASSERT_TRUE(piece);
    GameObject* go = engine::Object::Instantiate(piece);
    auto* tuned = go->transform().GetChild(0)->gameObject().GetComponent<SpringCollider>();
    auto* plain = go->transform().GetChild(1)->gameObject().GetComponent<SpringCollider>();
    ASSERT_TRUE(tuned && plain);
    EXPECT_FLOAT_EQ(tuned->springForce, 900.0f);
    EXPECT_FLOAT_EQ(tuned->endForce, 40.0f);
    EXPECT_FLOAT_EQ(plain->springForce, 5000.0f);
    // This default and the 0.5 s below are the figures behind kFullPushDown. The push-down tests
    // do not set endForce, so changing either one means working out that constant again.
    EXPECT_FLOAT_EQ(plain->endForce, 500.0f);
    EXPECT_FLOAT_EQ(SpringCollider::_downTime, 0.5f);
}

TEST_F(SpringTest, LaunchAndPushDownAreTracedWithTheirLane) {
    TrackEventLog log;
    MakeSpring();
    WheelControl* ai = MakeAi(3, {0, 0, 20});
    PassThrough(ai);
    // No wheel of lane 2 is recorded, so this message must leave no trace entry. The single
    // push_down expected below comes from the message for lane 3.
    Message::Send(MsgType::REACH_END_ACCELERATE, 2);
    Message::Send(MsgType::REACH_END_ACCELERATE, 3);
    log.Stop();
    EXPECT_EQ(log.seen, (std::vector<std::string>{"SpringCollider launch 3", "SpringCollider push_down 3"}));
}

}  // namespace
}  // namespace game::test
