// The glider pickup: one launch per race for the first wheel, the glider on its name tag,
// the forward push from 0.3 s after the glider, the level glide under a height lock, the
// push-down (harder after the wheel's final acceleration, for good), the reset, and the
// boost effect of the player's wheel.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "game/framework/Message.h"
#include "game/track/GliderColider.h"
#include "tests/game/track/GliderFixture.h"
#include "tests/support/AllocationCounter.h"

namespace game::test {
namespace {

using engine::GameObject;
using C = engine::RigidbodyConstraints;

// The wheels weigh 10 kg and float without gravity or drag. A launch of 400 N for one step
// gives 0.8 m/s up; from 0.95 m the wheel passes `height` 1 m after a few steps, and the
// brake (1 % of the vertical speed per step) slows it below 0.5 m/s after about 0.94 s.
constexpr float kSpring = 400.0f;
// With the numbers here 400 N x 0.02 s / 10 kg = 0.8 m/s. The tests compare against this value
// while the wheel is still below kHeight, where the brake has not yet taken anything off.
constexpr float kLaunchSpeed = kSpring * 0.02f / 10.0f;
constexpr float kHeight = 1.0f;
// At 0.8 m/s the wheel rises 0.016 m per step, so the 0.05 m up to kHeight take about four steps.
// That leaves a test time to look at the untouched launch speed.
constexpr float kStartY = 0.95f;
constexpr float kGlideSeconds = 1.0f;
constexpr float kMaxForce = 50.0f;  // forward push: 0.1 m/s per step
// A whole push-down of F newtons: 0 rising to F over 0.5 s with the out-quad ease, sampled
// at the 25 frames of the tween, one 0.02 s step each on 10 kg: F x 0.002 x (25 - 7.84).
constexpr float PushDownOf(float force) { return force * 0.002f * 17.16f; }

// Holds the pickup's look and steers the entries. MakePickup() has to run before Hidden() or
// Shown(), because it sets the two pointers they read; a second call would point them at the newer
// pickup.
class PickupTest : public GliderTest {
protected:
    // A pickup far below the wheels (only the calls of the test reach it) with its look:
    // an icon renderer nested in the look and the glow beside it.
    GliderColider* MakePickup() {
        GameObject* go = GameObject::Create("GliderPickup40");
        go->transform().SetPosition({0, -100, 0});
        go->AddComponent<engine::BoxCollider>()->isTrigger = true;
        GameObject* look = GameObject::Create("GliderPickup", &go->transform());
        GameObject* floating = GameObject::Create("Float", &look->transform());
        icon = GameObject::Create("Icon", &floating->transform())->AddComponent<engine::MeshRenderer>();
        glow = GameObject::Create("GlowCircle", &look->transform());
        glow->AddComponent<engine::MeshRenderer>();
        auto* pickup = go->AddComponent<GliderColider>();
        // Only the spring, the height and the glide time are set. downForce and endForce keep
        // their own values, which the tests below expect to be 200 N and 500 N.
        pickup->springForce = kSpring;
        pickup->height = kHeight;
        pickup->continueTime = kGlideSeconds;
        return pickup;
    }
    // Returns the type it was given, so Player() still yields a WheelPlayer* while Ai() yields a
    // WheelControl*.
    template <class W = WheelControl>
    W* Ready(W* wheel) {
        wheel->maxForce = kMaxForce;
        return wheel;
    }
    WheelPlayer* Player() { return Ready(MakePlayer({0, kStartY, 0})); }
    // Lanes are 1.4 m apart and the player's wheel stands at x = 0, so Ai(1) is at 1.4 and Ai(2)
    // at 2.8, and the wheels of one test do not start inside each other.
    WheelControl* Ai(int lane) { return Ready(MakeAi(lane, {1.4f * static_cast<float>(lane), kStartY, 0})); }

    // Calls the trigger handler directly, so a test picks the exact moment and order of the
    // entries and the physics has no say in them.
    static void Enter(GliderColider* pickup, engine::Collider& other) { pickup->OnTriggerEnter(other); }
    static void Enter(GliderColider* pickup, WheelControl* wheel) { Enter(pickup, ColliderOf(wheel)); }

    // The icon is hidden by its renderer, the glow by its whole object. Hidden() and Shown() are
    // not opposites: a look with just one of the two switched off fails both.
    bool Hidden() const { return !icon->enabled && !glow->activeSelf(); }
    bool Shown() const { return icon->enabled && glow->activeSelf(); }

    // Steps until the level glide has begun (the height lock is on).
    bool UntilGlide(WheelControl* wheel) {
        // Tests the single bit, because the lock is added to whatever constraints the wheel
        // already had. The result is false if the glide does not come in time, hence the
        // ASSERT_TRUE around the calls.
        return StepUntil([&] { return (BodyOf(wheel).constraints & C::FreezePositionY) != 0; });
    }

    // Both are null until MakePickup() has run.
    engine::MeshRenderer* icon = nullptr;
    GameObject* glow = nullptr;
};

// Follows one AI wheel through the whole flight and checks its forward speed before, during and
// after the push.
TEST_F(PickupTest, TheForwardPushBeginsPointThreeSecondsAfterTheGliderAndEndsWithTheGlide) {
    WheelControl* ai = Ai(1);
    GliderColider* pickup = MakePickup();

    Enter(pickup, ai);
    // The launch is a queued force, so the speed shows up after one step. At 0.966 m the wheel is
    // still below the height and the full 0.8 m/s can be measured.
    Step();
    EXPECT_NEAR(Vel(ai).y, kLaunchSpeed, 1e-5f);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(pickup->_glider); }));
    EXPECT_GT(Pos(ai).y, kHeight);
    // The glider hangs on the wheel's name tag at its origin.
    EXPECT_EQ(pickup->_glider->transform().parent(), &ai->_rankingName->transform());
    EXPECT_EQ(pickup->_glider->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(pickup->_glider->name(), "Glider5");

    // 13 steps after the glider, two short of the 0.3 s. Nothing else acts along z, so the speed
    // must be exactly zero and not just small.
    Run(0.26f);
    EXPECT_EQ(Vel(ai).z, 0.0f) << "no push before 0.3 s";
    Run(0.1f);
    EXPECT_GT(Vel(ai).z, 0.0f) << "pushing from 0.3 s on";
    // Only 0.36 s have passed since the glider came, while the brake needs about 0.94 s to end the
    // rise.
    EXPECT_TRUE(pickup->_jumping) << "still rising: the push starts before the glide";

    ASSERT_TRUE(StepUntil([&] { return pickup->_glidingOver; }));
    // The wheels have no drag, so without a push the speed stays the same to the last bit and the
    // comparison below can be exact.
    const float atEnd = Vel(ai).z;
    Run(1.0f);
    EXPECT_EQ(Vel(ai).z, atEnd) << "no push once the glide ended";
}

TEST_F(PickupTest, TheHeightStaysDuringTheGlideAndTheConstraintsComeBackAfter) {
    WheelControl* ai = Ai(1);
    // Gives the wheel a constraint of its own. The lock must be added to it, and the end must
    // bring back this value rather than clear everything.
    BodyOf(ai).constraints = C::FreezeRotation;
    GliderColider* pickup = MakePickup();

    Enter(pickup, ai);
    ASSERT_TRUE(UntilGlide(ai));
    EXPECT_EQ(BodyOf(ai).constraints, C::FreezeRotation | C::FreezePositionY);
    EXPECT_FALSE(pickup->_jumping);
    const float y = Pos(ai).y;
    EXPECT_GT(y, kHeight);

    int glideFrames = 0;
    // The limit of 200 frames is four times the expected glide. It keeps a glide that does not end
    // from hanging the test; the check on the duration then fails instead.
    while (!pickup->_glidingOver && glideFrames < 200) {
        Step();
        ++glideFrames;
        // The frame that ends the glide is left out, since the height lock is already released in
        // it.
        if (!pickup->_glidingOver) {
            ASSERT_NEAR(Pos(ai).y, y, 1e-5f) << "frame " << glideFrames;
        }
    }
    // A glide of 1 s is 50 frames. The tolerance of 2.5 frames accepts 48 to 52, which leaves room
    // for the frames in which the tween starts and ends.
    EXPECT_NEAR(glideFrames * kStep, kGlideSeconds, 2.5f * kStep);
    EXPECT_EQ(BodyOf(ai).constraints, C::FreezeRotation);
    EXPECT_EQ(Vel(ai).y, 0.0f) << "the glide ends with no vertical speed";
    EXPECT_GT(Vel(ai).z, 0.0f) << "the forward speed is kept";
}

// One way for the glide to end, with the downward speed the wheel must have afterwards.
struct EndCase {
    const char* name;
    bool finalAcceleration;  // the wheel's final acceleration ends the glide
    float pushDown;          // m/s the push-down takes off
};
// Lets GoogleTest print a failing case by its name instead of its raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class PickupEndTest : public PickupTest, public ::testing::WithParamInterface<EndCase> {};

// Both endings share the checks on speed, constraints, glider and effect. They differ in what ends
// the glide and in how hard the wheel is pushed down.
TEST_P(PickupEndTest, TheGlideEndsWithAPushDownAndTheGliderGoesOneSecondLater) {
    const EndCase& c = GetParam();
    WheelPlayer* player = Player();
    GliderColider* pickup = MakePickup();

    Enter(pickup, player);
    ASSERT_TRUE(UntilGlide(player));
    // Goes 0.2 s into the 1 s glide, so the final acceleration cuts it short with most of its time
    // left.
    Run(0.2f);
    if (c.finalAcceleration) {
        // The payload is the lane of the wheel that accelerates; the pickup reacts because it is
        // the lane it launched. The checks follow without a step, so the message has to take
        // effect during Send.
        Message::Send(MsgType::REACH_END_ACCELERATE, Payload(player->runWayNumber));
        EXPECT_TRUE(pickup->_glidingOver) << "at once";
        EXPECT_FALSE(pickup->_tweenerIdle.IsActive());
    } else {
        ASSERT_TRUE(StepUntil([&] { return pickup->_glidingOver; }));
    }
    EXPECT_EQ(Vel(player).y, 0.0f);
    EXPECT_EQ(BodyOf(player).constraints, C::None);
    // The references are copied now because they turn false once their object is destroyed,
    // whatever the pickup does with its own fields.
    engine::Ref<GameObject> glider = pickup->_glider;
    engine::Ref<GameObject> effect = pickup->_perfectEff;
    ASSERT_TRUE(glider);
    ASSERT_TRUE(effect);
    // The glider and the effect are told to play their end here and are removed later, so both
    // must still exist at this point.
    EXPECT_TRUE(Flag(glider.get(), "over"));
    EXPECT_TRUE(Flag(effect.get(), "stop"));

    // 0.9 s lies after the 0.5 s push-down and before the removal at 1 s, so the full downward
    // speed and the still living objects can be checked together.
    Run(0.9f);
    EXPECT_NEAR(Vel(player).y, -c.pushDown, 0.02f);
    EXPECT_TRUE(glider) << "still playing its end";
    EXPECT_TRUE(effect);
    // Now 1.1 s after the end, past the removal.
    Run(0.2f);
    EXPECT_FALSE(glider);
    EXPECT_FALSE(effect);
    EXPECT_EQ(TagChildren(player), 0);
}

// PushDownOf gives 200 x 0.002 x 17.16 = 6.86 m/s for the normal end and 500 x 0.002 x 17.16 =
// 17.16 m/s after the final acceleration.
INSTANTIATE_TEST_SUITE_P(Ends, PickupEndTest,
                         ::testing::Values(EndCase{"glide_runs_out", false, PushDownOf(200.0f)},
                                           EndCase{"final_acceleration", true, PushDownOf(500.0f)}),
                         [](const auto& param) { return std::string(param.param.name); });

// The wheel has not reached its level glide yet when the message comes. The rise must stop at
// once, and no glide may start later.
TEST_F(PickupTest, AFinalAccelerationDuringTheRiseEndsItForGood) {
    WheelPlayer* player = Player();
    GliderColider* pickup = MakePickup();
    pickup->endForce = 0.0f;  // no push-down: the wheel stays above the height

    Enter(pickup, player);
    // The push has started 0.3 s after the glider, so glider and effect both exist and the wheel
    // is still climbing.
    ASSERT_TRUE(StepUntil([&] { return pickup->_initfxOver; }));
    ASSERT_TRUE(pickup->_jumping);
    Message::Send(MsgType::REACH_END_ACCELERATE, Payload(0));
    EXPECT_TRUE(pickup->_glidingOver);
    EXPECT_EQ(Vel(player).y, 0.0f);

    // Above the height and without vertical speed, the wheel is just where a new glider and a
    // glide could start. 2 s also cover the removal of the old glider and effect after 1 s.
    Run(2.0f);
    EXPECT_GT(Pos(player).y, kHeight);
    EXPECT_EQ(TagChildren(player), 0) << "no new glider or effect";
    EXPECT_FALSE(pickup->_tweenerIdle.IsActive()) << "and no glide";
}

// Sends the message for lanes 2 and 0 while the wheel of lane 1 flies, once in the rise and once
// in the glide, as the pickup could handle the two phases differently.
TEST_F(PickupTest, AnotherLanesFinalAccelerationLeavesTheGlideAlone) {
    WheelControl* ai = Ai(1);
    GliderColider* pickup = MakePickup();

    Enter(pickup, ai);
    Message::Send(MsgType::REACH_END_ACCELERATE, Payload(2));  // rising
    ASSERT_TRUE(UntilGlide(ai));
    Message::Send(MsgType::REACH_END_ACCELERATE, Payload(0));  // gliding
    Step();

    EXPECT_FALSE(pickup->_glidingOver);
    EXPECT_TRUE(pickup->_tweenerIdle.IsActive());
    // The push-down force must not be raised either, or this wheel would later be pushed down with
    // 500 N because of another lane.
    EXPECT_EQ(pickup->downForce, 200.0f);
    EXPECT_NE(BodyOf(ai).constraints & C::FreezePositionY, 0);
}

// The final acceleration raises downForce to the end force, and a reset does not lower it again.
// The second glide runs out by itself and still ends with the hard push-down.
TEST_F(PickupTest, TheEndForceStaysAfterAReset) {
    WheelControl* ai = Ai(1);
    GliderColider* pickup = MakePickup();

    Enter(pickup, ai);
    ASSERT_TRUE(UntilGlide(ai));
    Message::Send(MsgType::REACH_END_ACCELERATE, Payload(1));
    // Stops in the middle of the 0.5 s push-down, so the reset has a running one to drop.
    Run(0.2f);
    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    // Lets the forces that are already queued act now, before the speed is set to zero below.
    Step();

    // The same wheel back at the start; this time its glide runs out.
    BodyOf(ai).MovePosition({1.4f, kStartY, 0});
    BodyOf(ai).SetVelocity(glm::vec3(0.0f));
    Step();
    Enter(pickup, ai);
    ASSERT_TRUE(UntilGlide(ai));
    ASSERT_TRUE(StepUntil([&] { return pickup->_glidingOver; }));
    // Covers the whole 0.5 s push-down, so the final speed of about -17.16 m/s is reached.
    Run(0.6f);
    EXPECT_EQ(pickup->downForce, 500.0f);
    EXPECT_NEAR(Vel(ai).y, -PushDownOf(500.0f), 0.02f);
}

// A sequence of entries and the wheels that must be rising after it.
struct EntryCase {
    const char* name;
    std::vector<const char*> entrants;  // "first", "second" (another lane's wheel) or "stone", in order
    bool firstLaunched;
    bool secondLaunched;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class PickupEntryTest : public PickupTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(PickupEntryTest, OnlyTheFirstWheelIsLaunchedAndAnyEntryHidesThePickup) {
    const EntryCase& c = GetParam();
    WheelControl* first = Ai(1);
    WheelControl* second = Ai(2);
    engine::Collider* stone = MakeStone();
    GliderColider* pickup = MakePickup();

    // The copy into a std::string makes the comparisons below compare the text and not the
    // pointers.
    for (const std::string who : c.entrants) {
        Enter(pickup, who == "stone" ? *stone : ColliderOf(who == "first" ? first : second));
        EXPECT_TRUE(Hidden()) << "after " << who;
        // Ten steps let the force of one entry act before the next one comes, so a second launch
        // would show up in the speed.
        Step(10);
    }
    // Without gravity a wheel that was not launched keeps a vertical speed of exactly zero, so any
    // upward speed means a launch.
    EXPECT_EQ(Vel(first).y > 0.0f, c.firstLaunched);
    EXPECT_EQ(Vel(second).y > 0.0f, c.secondLaunched);
    if (c.firstLaunched) {
        // A second 0.8 m/s on top of the first would end well above this limit, even with the
        // brake at work.
        EXPECT_LE(Vel(first).y, kLaunchSpeed + 1e-5f) << "launched once";
    }
    // The pickup remembers the lane it launched, and -1 stands for none.
    EXPECT_EQ(pickup->_number, c.firstLaunched ? 1 : (c.secondLaunched ? 2 : -1));
}

// The stone cases separate hiding from launching: a stone hides the pickup but does not use up the
// launch, so a wheel coming after it still flies.
INSTANTIATE_TEST_SUITE_P(
    Entries, PickupEntryTest,
    ::testing::Values(EntryCase{"same_wheel_twice", {"first", "first"}, true, false},
                      EntryCase{"another_wheel_after", {"first", "second"}, true, false},
                      EntryCase{"a_stone_first_takes_nothing", {"stone", "first"}, true, false},
                      EntryCase{"only_a_stone", {"stone"}, false, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PickupTest, SomethingElseEnteringDuringTheRiseDoesNotSpoilTheGlide) {
    WheelControl* ai = Ai(1);
    BodyOf(ai).constraints = C::FreezeRotation;
    engine::Collider* stone = MakeStone();
    GliderColider* pickup = MakePickup();

    Enter(pickup, ai);
    Step(2);
    // The stone comes between the launch and the glide. It must replace neither the remembered
    // wheel nor the constraints that are given back at the end.
    Enter(pickup, *stone);
    ASSERT_TRUE(UntilGlide(ai));
    EXPECT_EQ(pickup->_wheel.get(), ai);
    ASSERT_TRUE(pickup->_glider);
    EXPECT_EQ(pickup->_glider->transform().parent(), &ai->_rankingName->transform());
    ASSERT_TRUE(StepUntil([&] { return pickup->_glidingOver; }));
    EXPECT_EQ(BodyOf(ai).constraints, C::FreezeRotation);
}

TEST_F(PickupTest, ASecondWheelAfterTheGlideIsNotLaunchedEither) {
    WheelControl* first = Ai(1);
    WheelControl* second = Ai(2);
    GliderColider* pickup = MakePickup();

    Enter(pickup, first);
    ASSERT_TRUE(UntilGlide(first));
    ASSERT_TRUE(StepUntil([&] { return pickup->_glidingOver; }));
    // 1.5 s after the glide the push-down is over and the glider is gone. The second wheel is
    // turned away although nothing is running any more.
    Run(1.5f);
    Enter(pickup, second);
    Step(5);
    EXPECT_EQ(Vel(second).y, 0.0f);
    EXPECT_TRUE(Hidden());
}

// The moment at which the reset hits the flight.
struct ResetCase {
    const char* name;
    float afterGlider;  // seconds from the glider to the reset; < 0: after the glide ended
};
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.name; }

class PickupResetTest : public PickupTest, public ::testing::WithParamInterface<ResetCase> {};

// First checks that the reset leaves nothing running, then launches the same wheel again to show
// that the pickup is ready for the next race.
TEST_P(PickupResetTest, AResetLeavesNothingOfTheGlideAndThePickupLaunchesAgain) {
    const ResetCase& c = GetParam();
    WheelPlayer* player = Player();
    GliderColider* pickup = MakePickup();

    Enter(pickup, player);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(pickup->_glider); }));
    if (c.afterGlider >= 0.0f) {
        Run(c.afterGlider);
    } else {
        ASSERT_TRUE(StepUntil([&] { return pickup->_glidingOver; }));
        Step(5);  // pushing down
    }
    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    // Checked before the next step: the look and the flags must be back as soon as Send returns.
    EXPECT_TRUE(Shown());
    EXPECT_EQ(pickup->_number, -1);
    EXPECT_FALSE(pickup->_jumping || pickup->_glidingOver || pickup->_initfxOver);

    Step();  // the step takes the forces queued before the reset
    // The race builds its wheels anew on a reset; this one is put back by hand.
    BodyOf(player).constraints = C::None;
    BodyOf(player).SetVelocity(glm::vec3(0.0f));
    // Long enough for a leftover to show itself. In the earliest case the push was due 0.2 s after
    // the reset and would fall well inside this second.
    Run(1.0f);
    EXPECT_EQ(Vel(player), glm::vec3(0.0f)) << "no push, glide or push-down is left";
    EXPECT_EQ(TagChildren(player), 0) << "glider and effect are gone";
    EXPECT_FALSE(pickup->_initfxOver) << "the waiting push start was dropped";

    BodyOf(player).MovePosition({0, kStartY, 0});
    Step();
    Enter(pickup, player);
    Step();
    EXPECT_NEAR(Vel(player).y, kLaunchSpeed, 1e-5f);
    EXPECT_EQ(pickup->_number, 0);
    EXPECT_TRUE(Hidden());
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(pickup->_glider); }));
    // The new push must wait its own 0.3 s again; a timer left from the first launch would show up
    // here as forward speed.
    EXPECT_EQ(Vel(player).z, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Moments, PickupResetTest,
                         ::testing::Values(ResetCase{"waiting_for_the_push", 0.1f},
                                           ResetCase{"pushing_while_rising", 0.5f},
                                           ResetCase{"gliding", 1.3f},
                                           ResetCase{"pushing_down", -1.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

struct EffectCase {
    const char* name;
    bool player;
    bool effect;
};
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class PickupEffectTest : public PickupTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(PickupEffectTest, TheBoostEffectShowsOnThePlayersWheelWhenThePushStarts) {
    const EffectCase& c = GetParam();
    WheelPlayer* player = Player();
    // The player's wheel exists in both cases, so the AI case can also check that no effect lands
    // on the player's tag by mistake.
    WheelControl* wheel = c.player ? player : Ai(1);
    GliderColider* pickup = MakePickup();

    Enter(pickup, wheel);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(pickup->_glider); }));
    // The glider comes first and the effect 0.3 s later, with the push.
    EXPECT_FALSE(pickup->_perfectEff);
    ASSERT_TRUE(StepUntil([&] { return pickup->_initfxOver; }));
    ASSERT_EQ(static_cast<bool>(pickup->_perfectEff), c.effect);
    if (c.effect) {
        EXPECT_EQ(pickup->_perfectEff->transform().parent(), &player->_rankingName->transform());
        EXPECT_EQ(pickup->_perfectEff->transform().localPosition(), glm::vec3(0.0f));
    }
    EXPECT_EQ(TagChildren(player), c.player ? 2 : 0) << "glider and effect";
}

INSTANTIATE_TEST_SUITE_P(Wheels, PickupEffectTest,
                         ::testing::Values(EffectCase{"player", true, true}, EffectCase{"ai", false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// Here the physics reports the entry, unlike in the tests that call the handler themselves.
TEST_F(PickupTest, AWheelRollingIntoTheVolumeIsLaunched) {
    WheelControl* ai = Ai(1);
    GliderColider* pickup = MakePickup();
    // 3 m ahead in lane 1. The 1 m box begins at z = 2.5, and at 10 m/s the wheel covers 0.2 m per
    // step, so it gets there within about 13 of the 50 steps allowed.
    pickup->transform().SetPosition({1.4f, kStartY, 3});
    pickup->GetComponent<engine::BoxCollider>()->size = {1, 1, 1};
    BodyOf(ai).SetVelocity({0, 0, 10});

    ASSERT_TRUE(StepUntil([&] { return pickup->_jumping; }, 50));
    EXPECT_TRUE(Hidden());
    // After two steps the wheel is at most near 0.98 m, still below the height, so the launch
    // speed is unbraked.
    Step(2);
    EXPECT_NEAR(Vel(ai).y, kLaunchSpeed, 1e-5f);
}

struct GoneCase {
    const char* name;
    float afterGlider;  // seconds from the glider until something is destroyed; < 0: after the glide ended
    bool wheelAndTag;   // the race removes the wheel with its name tag, else the pickup goes
};
void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class PickupGoneTest : public PickupTest, public ::testing::WithParamInterface<GoneCase> {};

// Destroys one side in the middle of the flight and lets every timer and tween run out. What is
// left of them must cope with the missing object.
TEST_P(PickupGoneTest, CallbacksOutliveTheWheelOrThePickup) {
    const GoneCase& c = GetParam();
    WheelPlayer* player = Player();
    // With a constraint of its own on the wheel, a height lock left behind shows up as a different
    // value at the end.
    BodyOf(player).constraints = C::FreezeRotation;
    GliderColider* pickup = MakePickup();
    engine::Ref<GliderColider> pickupRef(pickup);
    engine::LogCapture log;

    Enter(pickup, player);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(pickup->_glider); }));
    if (c.afterGlider >= 0.0f) {
        Run(c.afterGlider);
    } else {
        ASSERT_TRUE(StepUntil([&] { return pickup->_glidingOver; }));
        Step(5);
    }
    if (c.wheelAndTag) {
        // The name tag is destroyed separately from the wheel, and with it go the glider and the
        // effect that hang on it. The control must drop its pointer to the wheel as well.
        engine::Object::Destroy(player->_rankingName);
        engine::Object::Destroy(&player->gameObject());
        control->_wheel = nullptr;
    } else {
        engine::Object::Destroy(&pickup->gameObject());
    }
    // From the earliest moment about 0.84 s of rise, 1 s of glide and 1 s until the removal are
    // still to come, 2.84 s in all, so 3 s outlast them.
    Run(3.0f);
    if (c.wheelAndTag) {
        // The pickup still listens after its wheel is gone, so both messages have to work without
        // one.
        Message::Send(MsgType::REACH_END_ACCELERATE, Payload(0));
        Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
        Step();
        EXPECT_TRUE(pickupRef);
    } else {
        EXPECT_FALSE(pickupRef);
        EXPECT_EQ(TagChildren(player), 0) << "its glider and effect went with it";
        EXPECT_EQ(BodyOf(player).constraints, C::FreezeRotation) << "no height lock is left behind";
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// The same three moments for each side: before the push, in the glide and after its end.
INSTANTIATE_TEST_SUITE_P(Moments, PickupGoneTest,
                         ::testing::Values(GoneCase{"wheel_before_the_push", 0.1f, true},
                                           GoneCase{"wheel_while_gliding", 1.3f, true},
                                           GoneCase{"wheel_while_pushed_down", -1.0f, true},
                                           GoneCase{"pickup_before_the_push", 0.1f, false},
                                           GoneCase{"pickup_while_gliding", 1.3f, false},
                                           GoneCase{"pickup_while_pushing_down", -1.0f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PickupTest, TheTraceNamesEveryStep) {
    WheelControl* ai = Ai(1);
    GliderColider* pickup = MakePickup();

    Enter(pickup, ai);
    ASSERT_TRUE(UntilGlide(ai));
    // Ends the glide early, which puts "end_accelerate" before "end" in the trace. "push" comes
    // before "glide" because the push starts during the rise.
    Message::Send(MsgType::REACH_END_ACCELERATE, Payload(1));
    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);

    EXPECT_EQ(EventsOf("GliderColider"),
              (std::vector<std::string>{"launch", "glider", "push", "glide", "end_accelerate", "end", "reset"}));
    // front() on an empty list is undefined, so the test stops here if nothing was traced.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().lane, 1);
}

TEST_F(PickupTest, AMissingGliderModelIsLoggedAndTheGlideStillEnds) {
    // Removes the file below the current resource root, so this test relies on the fixture's own
    // root and must not run with the shipped data.
    std::filesystem::remove(engine::Resources::Root() / "Prefabs/Glider/Glider5.json");
    WheelControl* ai = Ai(1);
    BodyOf(ai).constraints = C::FreezeRotation;
    GliderColider* pickup = MakePickup();
    engine::LogCapture log;

    Enter(pickup, ai);
    ASSERT_TRUE(UntilGlide(ai));
    ASSERT_TRUE(StepUntil([&] { return pickup->_glidingOver; }));
    // The missing model is a warning. The flight goes on with an empty object in its place, so the
    // end and the constraints work as usual.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warn, "glider template Prefabs/Glider/Glider5 not available; an empty stand-in glides instead"));
    EXPECT_EQ(BodyOf(ai).constraints, C::FreezeRotation);
}

TEST_F(PickupTest, TheShippedLookGliderAndEffectPlayTheirPartsWithoutComplaint) {
    // The root has to change before the templates below are loaded, since their paths are looked
    // up under it.
    engine::Resources::SetRoot(ROLL_DATA_DIR);
    assets->perfectWheelEff = engine::Template::Load("FX/PerfectWheel");
    ASSERT_TRUE(assets->perfectWheelEff);
    WheelPlayer* player = Player();
    GliderColider* pickup = MakePickup();
    GameObject* look = engine::Object::Instantiate(engine::Template::Load("Prefabs/Elements/GliderPickup"),
                                                   &pickup->transform());
    ASSERT_NE(look, nullptr);
    engine::Transform* shippedGlow = look->transform().Find("GlowCircle");
    ASSERT_NE(shippedGlow, nullptr);
    auto* shippedIcon = look->GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(shippedIcon, nullptr);
    // Two parents up from the icon is the root of the look. Afterwards icon and glow point to
    // destroyed objects, so this test must not call Hidden() or Shown() and checks the shipped
    // parts directly.
    engine::Object::Destroy(&icon->transform().parent()->parent()->gameObject());  // the test's own look
    Step();
    // Starts after the set-up, so just the messages of the flight itself are counted.
    engine::LogCapture log;

    Enter(pickup, player);
    EXPECT_FALSE(shippedIcon->enabled);
    EXPECT_FALSE(shippedGlow->gameObject().activeSelf());
    ASSERT_TRUE(UntilGlide(player));
    engine::Ref<GameObject> glider = pickup->_glider;
    engine::Ref<GameObject> effect = pickup->_perfectEff;
    ASSERT_TRUE(StepUntil([&] { return pickup->_glidingOver; }));
    EXPECT_TRUE(Flag(glider.get(), "over"));
    EXPECT_TRUE(Flag(effect.get(), "stop"));
    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    EXPECT_TRUE(shippedIcon->enabled);
    EXPECT_TRUE(shippedGlow->gameObject().activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(PickupTest, APhysicsStepOfTheGlideDoesNotAllocate) {
    WheelPlayer* player = Player();
    GliderColider* pickup = MakePickup();
    Enter(pickup, player);
    // Glider and effect have been made by now, so their creation does not count towards the
    // measured calls.
    ASSERT_TRUE(StepUntil([&] { return pickup->_initfxOver; }));
    ASSERT_TRUE(pickup->_jumping);  // braking the rise and pushing
    EXPECT_EQ(rolltest::AllocationsOf([&] {
                  // Calls the pickup's own method without a physics step, so allocations made
                  // elsewhere in the engine do not blur the count.
                  for (int i = 0; i < 5; ++i) pickup->FixedUpdate();
              }),
              0);
    ASSERT_TRUE(UntilGlide(player));
    // One more step puts the work of starting the glide behind, so the second measurement sees the
    // steady glide.
    Step();
    EXPECT_EQ(rolltest::AllocationsOf([&] {
                  for (int i = 0; i < 5; ++i) pickup->FixedUpdate();
              }),
              0);
}

}  // namespace
}  // namespace game::test
