// Boost plates: the forward push every wheel gets, the boost effect only the player's wheel
// shows, the shared effect flag and push-down, the final-acceleration and reset messages,
// and callbacks that outlive the wheel, effect or plate they were made for.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "game/framework/Message.h"
#include "game/track/AcceleratePlateCollider.h"
#include "tests/game/track/TrackFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

// A whole push on a 10 kg wheel: 500 N fading to 0 over 0.5 s with the out-quad ease,
// 500 (1 - t / 0.5)^2, sampled at the 25 frames of the tween and acting for one 0.02 s
// step each: sum over k = 1..25 of 500 (1 - k/25)^2 x 0.02 / 10 = 7.84 m/s.
constexpr float kFullPush = 7.84f;
// A whole push-down: 0 rising to 500 N with the same ease: (25 x 500 - 3920) x 0.002.
constexpr float kFullPushDown = 17.16f;

// Drives the plates by calling their trigger handler directly, so a push starts at an exact frame,
// and reads the outcome from the speed of the wheels' bodies. _isAccelerating and _tweenerDown are
// static and shared by all plates, which is why several tests need two or more of them.
class PlateTest : public TrackTest {
protected:
    PlateTest() {
        // The template that boost effects are made from carries an Animator without a controller;
        // tests that watch the "stop" parameter add one through Arm().
        assets->perfectWheelEff = MakeTemplate({{"name", "PerfectEff"}, {"components", {{{"type", "Animator"}}}}});
        std::string problem;
        stopController = engine::AnimatorController::FromJson(
            {{"parameters", {{"stop", false}}}, {"states", {{{"name", "Play"}}, {{"name", "Stop"}}}},
             {"transitions", {{{"from", "Play"}, {"to", "Stop"}, {"when", {{"stop", true}}}}}}},
            "test-controller", problem);
        EXPECT_TRUE(stopController) << problem;
    }

    // A plate far below the wheels, so that only the calls of the test reach it.
    AcceleratePlateCollider* MakePlate(const std::string& name, float accelerateTime = 2.0f, float speedTimes = 2.0f) {
        // The counter puts the plates 10 m apart along z, so they do not meet each other either.
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({0, -100, 10.0f * static_cast<float>(plates++)});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        auto* plate = go->AddComponent<AcceleratePlateCollider>();
        plate->accelerateTime = accelerateTime;
        plate->speedTimes = speedTimes;
        return plate;
    }

    static void Enter(AcceleratePlateCollider* plate, WheelControl* wheel) { plate->OnTriggerEnter(ColliderOf(wheel)); }

    // Gives the plate's current effect an animator controller with the "stop" parameter.
    engine::Animator* Arm(AcceleratePlateCollider* plate) {
        // The effect exists only after the player's wheel has entered, so this must follow
        // Enter(). Callers check for null.
        if (!plate->_perfectEff) return nullptr;
        auto* animator = plate->_perfectEff->GetComponent<engine::Animator>();
        animator->SetController(stopController);
        return animator;
    }

    // Boost effects alive under the wheel's name tag.
    static int Effects(WheelControl* wheel) {
        int n = 0;
        engine::Transform& tag = wheel->_rankingName->transform();
        // A destroyed effect may still hang on the tag for a moment, so it is skipped. All other
        // children count, which requires the name tag to hold nothing but effects.
        for (std::size_t i = 0; i < tag.childCount(); ++i) n += tag.GetChild(i)->gameObject().destroyed() ? 0 : 1;
        return n;
    }

    static float Vz(WheelControl* wheel) { return BodyOf(wheel).velocity().z; }
    static float Vy(WheelControl* wheel) { return BodyOf(wheel).velocity().y; }

    std::shared_ptr<const engine::AnimatorController> stopController;
    int plates = 0;
};

TEST_F(PlateTest, AnAiWheelGetsThePlayersPushAndNoEffect) {
    WheelPlayer* player = MakePlayer({0, 10, 0});
    WheelControl* ai = MakeAi(1, {10, 10, 0});
    AcceleratePlateCollider* playerPlate = MakePlate("PlayerPlate");
    AcceleratePlateCollider* aiPlate = MakePlate("AiPlate");

    Enter(playerPlate, player);
    Enter(aiPlate, ai);
    // One second is twice the length of the 0.5 s push, so the whole push has acted on both
    // wheels.
    Run(1.0f);

    EXPECT_NEAR(Vz(player), kFullPush, 0.01f);
    // Both wheels get the same sequence of forces, so their speeds match to float precision and
    // not just within the tolerance above.
    EXPECT_FLOAT_EQ(Vz(ai), Vz(player));
    EXPECT_EQ(Effects(player), 1);
    EXPECT_EQ(Effects(ai), 0);
    EXPECT_FALSE(aiPlate->_perfectEff);
    // The effect sits on the player's name tag at its origin.
    ASSERT_TRUE(playerPlate->_perfectEff);
    EXPECT_EQ(playerPlate->_perfectEff->transform().parent(), &player->_rankingName->transform());
    EXPECT_EQ(playerPlate->_perfectEff->transform().localPosition(), glm::vec3(0.0f));
}

struct SecondPlateCase {
    const char* name;
    int framesBetween;   // frames from the first entry to the second
    int effectsAfter;    // effects on the player once both were entered
};
void PrintTo(const SecondPlateCase& c, std::ostream* os) { *os << c.name; }

class SecondPlateTest : public PlateTest, public ::testing::WithParamInterface<SecondPlateCase> {};

TEST_P(SecondPlateTest, PushesRunSideBySideAndASecondEffectNeedsTheFirstPushToHaveEnded) {
    const SecondPlateCase& c = GetParam();
    WheelPlayer* player = MakePlayer();
    AcceleratePlateCollider* first = MakePlate("First");
    AcceleratePlateCollider* second = MakePlate("Second");

    Enter(first, player);
    // A push takes 25 frames. After 10 or 24 frames the shared flag is still set and the second
    // plate shows no effect; after 30 it has been cleared and a second effect appears beside the
    // first.
    Step(c.framesBetween);
    Enter(second, player);
    EXPECT_EQ(Effects(player), c.effectsAfter);
    EXPECT_EQ(static_cast<bool>(second->_perfectEff), c.effectsAfter == 2);
    EXPECT_TRUE(first->_perfectEff) << "the first effect still shows";

    Run(1.0f);
    // The missing effect does not weaken the push: two whole pushes add up to 15.68 m/s in every
    // case.
    EXPECT_NEAR(Vz(player), 2 * kFullPush, 0.02f) << "both plates pushed in full";
    EXPECT_FALSE(AcceleratePlateCollider::_isAccelerating) << "cleared by the completed pushes";
}

INSTANTIATE_TEST_SUITE_P(Timing, SecondPlateTest,
                         ::testing::Values(SecondPlateCase{"within_half_a_second", 10, 1},
                                           SecondPlateCase{"just_before_the_first_push_ends", 24, 1},
                                           SecondPlateCase{"after_the_first_push_ended", 30, 2}),
                         [](const auto& param) { return std::string(param.param.name); });

struct CapCase {
    const char* name;
    float speedUp;     // the wheel's cap (m/s)
    float speedTimes;  // the plate's multiplier
    float startVz;     // m/s
    bool pushed;
};
void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class PlateCapTest : public PlateTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(PlateCapTest, PushesOnlyBelowTheCapTimesSpeedTimes) {
    const CapCase& c = GetParam();
    WheelControl* ai = MakeAi(1, {0, 10, 0}, c.speedUp);
    BodyOf(ai).SetVelocity({0, 0, c.startVz});
    AcceleratePlateCollider* plate = MakePlate("Plate", 2.0f, c.speedTimes);

    Enter(plate, ai);
    Run(1.0f);

    // With a wheel cap of 5 and a multiplier of 2 the limit is 10 m/s, so 9 is pushed while 10 and
    // 12 are not. A multiplier of 3 raises it to 15, and 12 is pushed.
    const float cap = c.speedUp * c.speedTimes;
    if (c.pushed) {
        // Pushed while below the cap, then no more: it ends at most one frame's push above it.
        EXPECT_GE(Vz(ai), cap);
        // The strongest frame is the first, 500 x (24/25)^2 = 460.8 N, which adds 0.92 m/s to 10
        // kg in 0.02 s. The overshoot therefore stays under 1.
        EXPECT_LT(Vz(ai), cap + 1.0f);
    } else {
        // The comparison is strict: a wheel exactly at the limit gets nothing.
        EXPECT_FLOAT_EQ(Vz(ai), c.startVz);
    }
}

INSTANTIATE_TEST_SUITE_P(Caps, PlateCapTest,
                         ::testing::Values(CapCase{"exactly_at_the_cap", 5, 2, 10, false},
                                           CapCase{"above_the_cap", 5, 2, 12, false},
                                           CapCase{"below_the_cap", 5, 2, 9, true},
                                           CapCase{"plate_with_a_higher_multiplier", 5, 3, 12, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PlateTest, ReentryEndsTheRunningPushAndStartsAgainFromMaxForce) {
    WheelControl* ai = MakeAi(1, {0, 10, 0});
    AcceleratePlateCollider* plate = MakePlate("Plate");

    Enter(plate, ai);
    Step(1);
    // A force set in one frame acts in the next step, so the first force shows in the speed only
    // between the first and second Step.
    float before = Vz(ai);
    Step(1);
    const float firstFrame = Vz(ai) - before;

    Step(10);
    Enter(plate, ai);
    Step(1);  // applies the old push's last force; the new push makes its first
    before = Vz(ai);
    Step(1);
    // The first force of a push is worth 0.92 m/s. The old push, about 12 frames in, would give
    // only 500 x (13/25)^2 = 135 N or 0.27 m/s, so both a continued push and two running together
    // would miss this value.
    EXPECT_NEAR(Vz(ai) - before, firstFrame, 1e-4f) << "only the fresh push acts, from maxForce";
}

TEST_F(PlateTest, AnotherWheelOnThePlateTakesOverThePush) {
    WheelControl* first = MakeAi(1, {0, 10, 0});
    WheelControl* second = MakeAi(2, {10, 10, 0});
    AcceleratePlateCollider* plate = MakePlate("Plate");

    Enter(plate, first);
    Step(10);
    Enter(plate, second);
    // Lets the force already queued for the first wheel act; from here on its speed must not
    // change.
    Step(1);
    const float firstLeftWith = Vz(first);
    Run(1.0f);

    EXPECT_FLOAT_EQ(Vz(first), firstLeftWith) << "the first wheel's push ended at once";
    EXPECT_LT(firstLeftWith, kFullPush);
    // The second wheel receives a complete push of its own, not the remainder of the first one.
    EXPECT_NEAR(Vz(second), kFullPush, 0.01f);
}

TEST_F(PlateTest, ThePushFollowsTheWheelsOwnMaxForce) {
    WheelControl* ai = MakeAi(1, {0, 10, 0});
    // Twice the force that kFullPush assumes, so the gain in speed doubles to 15.68 m/s.
    ai->maxForce = 1000.0f;
    Enter(MakePlate("Plate"), ai);
    Run(1.0f);
    EXPECT_NEAR(Vz(ai), 2 * kFullPush, 0.02f);
}

TEST_F(PlateTest, BoostEffectStopsAfterAccelerateTimeAndGoesASecondLater) {
    WheelPlayer* player = MakePlayer();
    AcceleratePlateCollider* plate = MakePlate("Plate", 0.4f);
    Enter(plate, player);
    engine::Animator* animator = Arm(plate);
    ASSERT_NE(animator, nullptr);

    // The checks bracket both deadlines: "stop" is due at 0.4 s and is looked at after 0.3 and 0.5
    // s; removal is due at 1.4 s and is looked at after 1.3 and 1.5 s.
    Run(0.3f);
    EXPECT_FALSE(animator->GetBool("stop"));
    Run(0.2f);
    EXPECT_TRUE(animator->GetBool("stop"));
    Run(0.8f);  // 1.3 s
    EXPECT_EQ(Effects(player), 1);
    Run(0.2f);  // 1.5 s
    EXPECT_EQ(Effects(player), 0);
    EXPECT_FALSE(plate->_perfectEff);
}

TEST_F(PlateTest, FinalAccelerationRemovesTheEffectAndStopsEveryPlatesPush) {
    WheelPlayer* player = MakePlayer({0, 10, 0});
    WheelControl* ai = MakeAi(1, {10, 10, 0});
    AcceleratePlateCollider* playerPlate = MakePlate("PlayerPlate");
    AcceleratePlateCollider* aiPlate = MakePlate("AiPlate");
    Enter(playerPlate, player);
    Enter(aiPlate, ai);
    Step(5);

    // The payload is a lane. Each plate ends its push and effect whatever the lane, but only the
    // plate whose wheel has that lane starts a push-down.
    Message::Send(MsgType::REACH_END_ACCELERATE, 1);  // the AI wheel's final acceleration
    Step(1);  // the last queued forward forces act
    const float playerVz = Vz(player);
    const float aiVz = Vz(ai);
    Run(1.0f);

    EXPECT_FLOAT_EQ(Vz(player), playerVz);
    EXPECT_FLOAT_EQ(Vz(ai), aiVz);
    // Five frames of push give (24^2 + 23^2 + 22^2 + 21^2 + 20^2) / 25^2 = 3.89 m/s, just under
    // the half of 3.92. A sixth frame would bring 4.47, so this also proves that no further force
    // was made.
    EXPECT_LT(playerVz, kFullPush / 2);
    EXPECT_EQ(Effects(player), 0);
    EXPECT_FALSE(AcceleratePlateCollider::_isAccelerating);
    EXPECT_LT(Vy(ai), 0.0f) << "the AI wheel's plate presses it down";
    EXPECT_FLOAT_EQ(Vy(player), 0.0f) << "the player's plate does not";
}

struct PushDownCase {
    const char* name;
    std::vector<int> plateLanes;  // lane of the wheel that entered each plate, in plate order; -1: none
    int messageLane;
    float lane0Vy;  // vertical velocity of the two wheels afterwards (both start at +3)
    float lane1Vy;
};
void PrintTo(const PushDownCase& c, std::ostream* os) { *os << c.name; }

class PushDownTest : public PlateTest, public ::testing::WithParamInterface<PushDownCase> {};

// The plates handle the message in the order they were made and share one push-down tween. A plate
// that has a wheel ends the running push-down before its lane is compared, so the last such plate
// decides what survives.
TEST_P(PushDownTest, OnlyThePushDownOfTheLastMatchingPlateSurvivesAMessage) {
    const PushDownCase& c = GetParam();
    WheelControl* wheels[2] = {MakeAi(0, {0, 10, 0}), MakeAi(1, {10, 10, 0})};
    // The start at +3 m/s separates two outcomes: a wheel that was never pressed keeps 3, while
    // one whose push-down began loses its upward speed, even if the push-down is killed at once.
    for (WheelControl* w : wheels) BodyOf(w).SetVelocity({0, 3, 0});
    for (int lane : c.plateLanes) {
        AcceleratePlateCollider* plate = MakePlate("Plate");
        // For -1 the plate exists and hears the message but has no wheel.
        if (lane >= 0) Enter(plate, wheels[lane]);
    }

    Message::Send(MsgType::REACH_END_ACCELERATE, c.messageLane);
    Run(1.0f);

    EXPECT_NEAR(Vy(wheels[0]), c.lane0Vy, 0.02f);
    EXPECT_NEAR(Vy(wheels[1]), c.lane1Vy, 0.02f);
}

// In the first case plate 0 starts pressing lane 0, then plate 1 ends that without a match,
// leaving 0. With the plates swapped nothing follows the start, so lane 0 ends at -17.16. Two
// plates of lane 0 give -17.16 as well and not twice that, because the second replaces the
// push-down of the first.
INSTANTIATE_TEST_SUITE_P(
    Order, PushDownTest,
    ::testing::Values(PushDownCase{"a_later_plate_of_another_wheel_kills_it", {0, 1}, 0, 0.0f, 3.0f},
                      PushDownCase{"the_last_plate_matches", {1, 0}, 0, -kFullPushDown, 3.0f},
                      PushDownCase{"two_matching_plates_press_once", {0, 0}, 0, -kFullPushDown, 3.0f},
                      PushDownCase{"a_plate_never_entered_kills_nothing", {0, -1}, 0, -kFullPushDown, 3.0f},
                      PushDownCase{"message_for_the_other_lane", {0, 1}, 1, 3.0f, -kFullPushDown}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PlateTest, ThePushDownUsesThePlatesEndForce) {
    WheelControl* ai = MakeAi(0, {0, 10, 0});
    AcceleratePlateCollider* plate = MakePlate("Plate");
    // This force belongs to the plate, unlike the forward one, which is the wheel's maxForce. Half
    // of the 500 N gives half the speed, 8.58 m/s.
    plate->endForce = 250.0f;
    Enter(plate, ai);
    Message::Send(MsgType::REACH_END_ACCELERATE, 0);
    Run(1.0f);
    EXPECT_NEAR(Vy(ai), -kFullPushDown / 2, 0.02f);
}

TEST_F(PlateTest, AfterResetNothingRemainsAndTheNextPlateShowsAnEffectAgain) {
    WheelPlayer* player = MakePlayer();
    AcceleratePlateCollider* first = MakePlate("First");
    AcceleratePlateCollider* second = MakePlate("Second");
    Enter(first, player);
    Step(3);
    Message::Send(MsgType::REACH_END_ACCELERATE, 0);  // push-down from the first plate
    Enter(second, player);                            // forward push and a new effect
    // The message removed the first effect and cleared the flag, so the count is one and the
    // effect belongs to the second plate. The reset below thus meets a push-down, a forward push
    // and an effect all at once.
    ASSERT_EQ(Effects(player), 1);
    Step(3);

    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    Step(1);  // the forces queued before the reset act
    const glm::vec3 v = BodyOf(player).velocity();
    Run(1.0f);

    // The whole vector is compared exactly, so even a small leftover force on any axis fails.
    EXPECT_EQ(BodyOf(player).velocity(), v) << "no push and no push-down";
    EXPECT_EQ(Effects(player), 0);
    EXPECT_FALSE(AcceleratePlateCollider::_isAccelerating);

    AcceleratePlateCollider* third = MakePlate("Third");
    Enter(third, player);
    EXPECT_EQ(Effects(player), 1);
    EXPECT_TRUE(third->_perfectEff);
    // An effect stops after 2 s and goes after 3 s, so 4 s pass all the deadlines, including that
    // of the third plate's own effect.
    Run(4.0f);  // the timers of the destroyed effects find nothing to touch
    EXPECT_EQ(Effects(player), 0);
}

TEST_F(PlateTest, CallbacksLeaveAVanishedWheelOrEffectAlone) {
    engine::LogCapture log;
    WheelPlayer* player = MakePlayer();
    AcceleratePlateCollider* plate = MakePlate("Plate", 0.2f);
    Enter(plate, player);
    Step(2);
    // Effect and wheel vanish two frames into the push, while its tween and the timers of the
    // effect are still pending.
    engine::Object::Destroy(plate->_perfectEff);
    engine::Object::Destroy(&player->gameObject());
    // The controller must not go on referring to the destroyed player.
    control->_wheel = nullptr;
    Run(2.0f);
    // By now the push and the timers have run out; the message handlers must cope with the
    // vanished wheel as well.
    Message::Send(MsgType::REACH_END_ACCELERATE, 0);
    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    Step(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Assert), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(PlateTest, ADestroyedPlateUnsubscribesAndReleasesTheEffectFlag) {
    // The counts are taken as a baseline, so listeners that are not the plate's do not disturb the
    // comparison.
    const std::size_t reach = Message::ListenerCount(MsgType::REACH_END_ACCELERATE);
    const std::size_t reset = Message::ListenerCount(MsgType::RACING_WHEEL_GAME_RESET);
    WheelPlayer* player = MakePlayer();
    AcceleratePlateCollider* plate = MakePlate("Plate");
    EXPECT_EQ(Message::ListenerCount(MsgType::REACH_END_ACCELERATE), reach + 1);
    EXPECT_EQ(Message::ListenerCount(MsgType::RACING_WHEEL_GAME_RESET), reset + 1);
    Enter(plate, player);
    Step(3);

    engine::LogCapture log;
    engine::Object::Destroy(&plate->gameObject());
    // Completes the destruction and lets the last queued force act before the speed is noted.
    Step(1);
    const float vz = Vz(player);
    // Longer than the push and the 3 s life of an effect, so a callback that survived the plate
    // would fire within this time.
    Run(4.0f);

    EXPECT_FLOAT_EQ(Vz(player), vz);
    EXPECT_EQ(Effects(player), 0) << "the plate's effect goes with it";
    // The flag is shared. If it stayed set after its plate was gone, no later plate would show an
    // effect, which the last lines check.
    EXPECT_FALSE(AcceleratePlateCollider::_isAccelerating);
    EXPECT_EQ(Message::ListenerCount(MsgType::REACH_END_ACCELERATE), reach);
    EXPECT_EQ(Message::ListenerCount(MsgType::RACING_WHEEL_GAME_RESET), reset);
    EXPECT_EQ(log.Count(engine::LogLevel::Assert), 0u);

    AcceleratePlateCollider* next = MakePlate("Next");
    Enter(next, player);
    EXPECT_TRUE(next->_perfectEff);
}

TEST_F(PlateTest, AWheelRollingOverThePlateIsFoundThroughItsColliderObjectsParents) {
    // A wheel whose collider sits on a child object, rolling at 2 m/s through a real trigger.
    GameObject* root = GameObject::Create("Rolling");
    root->transform().SetPosition({0, 0.5f, -3});
    auto* body = root->AddComponent<engine::Rigidbody>();
    body->mass = 10.0f;
    body->useGravity = false;
    body->SetVelocity({0, 0, 2});
    GameObject* shell = GameObject::Create("Shell", &root->transform());
    shell->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    auto* wheel = root->AddComponent<WheelControl>();
    // With its own updates off, the wheel's speed changes only through the plate.
    wheel->SetEnabled(false);
    wheel->playerState = PlayerState::AI;
    // A cap far above the 2 + 7.84 m/s reached here, so the push is not cut off.
    wheel->_speedUp = 100.0f;

    GameObject* plateObject = GameObject::Create("Plate");
    plateObject->transform().SetPosition({0, 0.5f, 0});
    plateObject->AddComponent<engine::BoxCollider>()->isTrigger = true;
    auto* plate = plateObject->AddComponent<AcceleratePlateCollider>();

    // The wheel covers the 3 m to the plate's centre in at most 1.5 s, which leaves at least 1 s
    // for the push of 0.5 s.
    Run(2.5f);
    // The collider sits on Shell, so the plate must have climbed to its parent to find the
    // WheelControl.
    EXPECT_EQ(plate->_wheel.get(), wheel);
    EXPECT_NEAR(body->velocity().z, 2.0f + kFullPush, 0.05f);

    // Something that is no wheel empties the plate's wheel and pushes nothing.
    plate->OnTriggerEnter(*MakeStone());
    EXPECT_FALSE(plate->_wheel);
}

TEST_F(PlateTest, TheFrameworkTestResetClearsTheSharedState) {
    WheelPlayer* player = MakePlayer();
    Enter(MakePlate("Plate"), player);
    ASSERT_TRUE(AcceleratePlateCollider::_isAccelerating);
    // This also clears the effect flag, so a second plate has to be entered to set it again. Only
    // then are both pieces of shared state active at the reset.
    Message::Send(MsgType::REACH_END_ACCELERATE, 0);  // a push-down runs
    Enter(MakePlate("Other"), player);
    ASSERT_TRUE(AcceleratePlateCollider::_isAccelerating);
    ASSERT_TRUE(AcceleratePlateCollider::_tweenerDown.IsActive());
    ResetGameState();
    // Static members outlive the plates, so without this reset one test's flag would suppress the
    // effect in the next.
    EXPECT_FALSE(AcceleratePlateCollider::_isAccelerating);
    EXPECT_FALSE(AcceleratePlateCollider::_tweenerDown.IsActive());
}

}  // namespace
}  // namespace game::test
