// The glide ramp: a launch on every entry, a free glider following the wheel, the boost
// effect only well above the glide height, the height hold with a forward push growing
// linearly to maxForce, the drop speed at the end, and the reset that takes the glider only.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/framework/Message.h"
#include "game/track/GlidingCollider.h"
#include "tests/game/track/GliderFixture.h"
#include "tests/support/AllocationCounter.h"

namespace game::test {
namespace {

using engine::GameObject;

// 10 kg wheels floating without gravity or drag, starting just below `height`. A launch
// of F newtons gives F x 0.002 m/s up; the brake takes 1 % of the vertical speed per step
// until it is below 0.5 m/s, so a wheel launched at v climbs about 2 (v - 0.5) m above
// `height` before it glides.
constexpr float kHeight = 1.0f;
constexpr float kStartY = 0.98f;
constexpr float kGlideSeconds = 1.0f;
constexpr float kMaxForce = 50.0f;
constexpr float SpringFor(float speed) { return speed * 500.0f; }
// The whole linear push 0 -> 50 N over 1 s (50 frames of one step each, sampled at
// k/50, k = 1..50) on 10 kg: sum 50 k/50 x 0.002 = 2.55 m/s.
constexpr float kFullPush = 2.55f;

class RampTest : public GliderTest {
protected:
    GlidingCollider* MakeRamp(float launchSpeed = 0.8f, float downSpeed = 0.0f) {
        GameObject* go = GameObject::Create("GlideRamp50");
        go->transform().SetPosition({0, -100, 0});
        go->AddComponent<engine::BoxCollider>()->isTrigger = true;
        auto* ramp = go->AddComponent<GlidingCollider>();
        ramp->springForce = SpringFor(launchSpeed);
        ramp->height = kHeight;
        ramp->continueTime = kGlideSeconds;
        ramp->downSpeed = downSpeed;
        return ramp;
    }
    template <class W>
    static W* Ready(W* wheel) {
        wheel->maxForce = kMaxForce;
        return wheel;
    }
    WheelPlayer* Player() { return Ready(MakePlayer({0, kStartY, 0})); }
    WheelControl* Ai(int lane) { return Ready(MakeAi(lane, {1.4f * static_cast<float>(lane), kStartY, 0})); }

    static void Enter(GlidingCollider* ramp, WheelControl* wheel) { ramp->OnTriggerEnter(ColliderOf(wheel)); }

    // Steps until the glide has begun (the forward-push ramp runs).
    bool UntilGlide(GlidingCollider* ramp) {
        return StepUntil([&] { return ramp->_tweenerUp.IsActive(); });
    }
};

struct LaunchCase {
    const char* name;
    bool sameWheel;  // the second entry is the first wheel again, else another lane's
};
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class RampLaunchTest : public RampTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(RampLaunchTest, EveryEntryLaunches) {
    const LaunchCase& c = GetParam();
    WheelControl* first = Ai(1);
    WheelControl* other = Ai(2);
    WheelControl* second = c.sameWheel ? first : other;
    GlidingCollider* ramp = MakeRamp(0.8f);

    Enter(ramp, first);
    Step();
    Enter(ramp, second);
    Step();

    EXPECT_NEAR(Vel(first).y, c.sameWheel ? 1.6f : 0.8f, 1e-4f);
    if (!c.sameWheel) {
        EXPECT_NEAR(Vel(other).y, 0.8f, 1e-4f);
    }
    EXPECT_EQ(ramp->_wheel.get(), second) << "the last entry is the wheel it follows";
}

INSTANTIATE_TEST_SUITE_P(Entries, RampLaunchTest,
                         ::testing::Values(LaunchCase{"same_wheel", true}, LaunchCase{"another_wheel", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RampTest, SomethingElseEnteringLaunchesNothingAndKeepsTheGlide) {
    WheelControl* ai = Ai(1);
    engine::Collider* stone = MakeStone();
    GlidingCollider* ramp = MakeRamp(0.8f);

    Enter(ramp, ai);
    Step(2);
    ramp->OnTriggerEnter(*stone);
    ASSERT_TRUE(UntilGlide(ramp));
    EXPECT_EQ(ramp->_wheel.get(), ai);
    Step(10);
    EXPECT_GT(Vel(ai).z, 0.0f) << "pushed";
}

TEST_F(RampTest, TheGliderIsAFreeObjectFollowingTheWheelFromAboveTheHeight) {
    WheelControl* ai = Ai(1);
    GlidingCollider* ramp = MakeRamp(0.8f);

    Enter(ramp, ai);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(ramp->_glider); }));
    EXPECT_GT(Pos(ai).y, kHeight);
    EXPECT_EQ(ramp->_glider->transform().parent(), nullptr);
    EXPECT_EQ(ramp->_glider->name(), "Glider0");
    Step(10);
    // Moved in the step's FixedUpdate, before that step moved the body.
    const glm::vec3 before = Pos(ai);
    Step();
    EXPECT_EQ(ramp->_glider->transform().position(), before);
}

struct EffectCase {
    const char* name;
    float launchSpeed;  // m/s
    bool player;
    bool effect;
};
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class RampEffectTest : public RampTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(RampEffectTest, TheBoostEffectShowsOnlyMoreThanThreeMetresAboveTheHeight) {
    const EffectCase& c = GetParam();
    WheelPlayer* player = Player();
    WheelControl* wheel = c.player ? player : Ai(1);
    GlidingCollider* ramp = MakeRamp(c.launchSpeed);

    Enter(ramp, wheel);
    float topWithout = 0.0f;  // highest point seen without the effect
    while (!ramp->_tweenerUp.IsActive() && !ramp->_perfectEff && topWithout < 100.0f) {
        topWithout = std::max(topWithout, Pos(wheel).y);
        Step();
    }
    EXPECT_EQ(static_cast<bool>(ramp->_perfectEff), c.effect);
    if (c.player) {
        EXPECT_LE(topWithout, kHeight + 3.0f + 0.1f) << "no effect below height + 3";
    } else {
        EXPECT_GT(topWithout, kHeight + 3.0f) << "high enough, and still no effect";
    }
    if (c.effect) {
        EXPECT_GT(Pos(wheel).y, kHeight + 3.0f);
        EXPECT_EQ(ramp->_perfectEff->transform().parent(), &player->_rankingName->transform());
        EXPECT_EQ(ramp->_perfectEff->transform().localPosition(), glm::vec3(0.0f));
        Step(20);
        EXPECT_EQ(TagChildren(player), 1) << "made once";
    }
    ASSERT_TRUE(UntilGlide(ramp));
    EXPECT_EQ(static_cast<bool>(ramp->_perfectEff), c.effect);
}

INSTANTIATE_TEST_SUITE_P(Heights, RampEffectTest,
                         ::testing::Values(EffectCase{"player_two_metres_above", 1.5f, true, false},
                                           EffectCase{"player_four_metres_above", 2.5f, true, true},
                                           EffectCase{"ai_four_metres_above", 2.5f, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RampTest, TheGlideHoldsTheHeightUnderAPushGrowingToMaxForce) {
    WheelControl* ai = Ai(1);
    GlidingCollider* ramp = MakeRamp(0.8f);

    Enter(ramp, ai);
    ASSERT_TRUE(UntilGlide(ramp));
    EXPECT_FALSE(ramp->_flying);
    Step();
    // h: the height when the glide began, where the name tag is held.
    const float h = ai->_rankingName->transform().position().y;
    EXPECT_GT(h, kHeight);

    std::vector<float> vz{Vel(ai).z};
    while (!ramp->_glidingOver && vz.size() < 200) {
        Step();
        vz.push_back(Vel(ai).z);
        if (ramp->_glidingOver) break;
        // The body is put back at h each frame; in between it keeps its slight upward speed
        // (below 0.5 m/s, so less than 0.01 m per step).
        ASSERT_NEAR(Pos(ai).y, h, 0.5f * kStep + 1e-4f);
        ASSERT_GE(Pos(ai).y, h);
        ASSERT_EQ(ai->_rankingName->transform().position(), glm::vec3(Pos(ai).x, h, Pos(ai).z));
        ASSERT_EQ(ramp->_glider->transform().position(), Pos(ai));
    }
    ASSERT_GE(vz.size(), 12u);
    Step();  // the last push, queued in the frame the glide ended
    EXPECT_NEAR(Vel(ai).z, kFullPush, 0.03f);
    const float total = Vel(ai).z;
    Step(5);
    EXPECT_EQ(Vel(ai).z, total) << "no push after the glide";
    // Linear growth: each frame adds one more step's worth than the one before.
    const float first = vz[1] - vz[0];
    const float later = vz[11] - vz[10];
    EXPECT_NEAR(later - first, 10.0f * kMaxForce / 50.0f * 0.002f, 1e-4f);
}

TEST_F(RampTest, ALaunchDuringAGlideStartsAFreshGlideThatAloneEndsIt) {
    WheelControl* ai = Ai(1);
    GlidingCollider* ramp = MakeRamp(0.8f, 2.0f);

    Enter(ramp, ai);
    ASSERT_TRUE(UntilGlide(ramp));
    Run(0.5f);         // half way through the first glide
    Enter(ramp, ai);   // launched again while it glides
    ASSERT_TRUE(ramp->_flying);
    ASSERT_TRUE(StepUntil([&] { return !ramp->_flying; }));  // the second glide begins
    Step();
    const float held = ai->_rankingName->transform().position().y;  // its height
    Run(0.7f);  // past the first glide's end
    EXPECT_FALSE(ramp->_glidingOver) << "the first glide's hold and push went with it";
    EXPECT_NEAR(Pos(ai).y, held, 0.5f * kStep + 1e-4f) << "one height is held, not two in turn";
    EXPECT_FLOAT_EQ(ai->_rankingName->transform().position().y, held);
    EXPECT_TRUE(ramp->_glider);
    ASSERT_TRUE(StepUntil([&] { return ramp->_glidingOver; }));
    EXPECT_EQ(Vel(ai).y, -2.0f);
}

TEST_F(RampTest, ThePushStopsAtTheSpeedCapTimesMaxSpeedTimes) {
    WheelControl* ai = MakeAi(1, {1.4f, kStartY, 0}, 1.0f);  // cap 1 x 1.5 m/s
    ai->maxForce = kMaxForce;
    GlidingCollider* ramp = MakeRamp(0.8f);

    Enter(ramp, ai);
    ASSERT_TRUE(UntilGlide(ramp));
    ASSERT_TRUE(StepUntil([&] { return ramp->_glidingOver; }));
    EXPECT_GE(Vel(ai).z, 1.5f);
    EXPECT_LT(Vel(ai).z, 1.5f + 0.1f) << "at most one step's push above the cap";
}

struct DropCase {
    const char* name;
    float downSpeed;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class RampDropTest : public RampTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(RampDropTest, TheGlideEndsWithTheDropSpeedAndTheGliderFollowsForOneSecond) {
    const DropCase& c = GetParam();
    WheelPlayer* player = Player();
    GlidingCollider* ramp = MakeRamp(2.5f, c.downSpeed);

    Enter(ramp, player);
    ASSERT_TRUE(UntilGlide(ramp));
    ASSERT_TRUE(StepUntil([&] { return ramp->_glidingOver; }));
    EXPECT_EQ(Vel(player).y, -c.downSpeed);
    engine::Ref<GameObject> glider = ramp->_glider;
    engine::Ref<GameObject> effect = ramp->_perfectEff;
    ASSERT_TRUE(glider);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(Flag(glider.get(), "over"));
    EXPECT_TRUE(Flag(effect.get(), "stop"));

    Run(0.9f);
    ASSERT_TRUE(glider);
    EXPECT_TRUE(effect);
    const glm::vec3 before = Pos(player);
    Step();
    EXPECT_EQ(glider->transform().position(), before) << "still following";
    Run(0.2f);
    EXPECT_FALSE(glider);
    EXPECT_FALSE(effect);
}

INSTANTIATE_TEST_SUITE_P(Drops, RampDropTest,
                         ::testing::Values(DropCase{"no_drop_speed", 0.0f}, DropCase{"drop_at_4", 4.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RampTest, AResetTakesTheGliderOnlyAndTheGlideGoesOn) {
    WheelControl* ai = Ai(1);
    GlidingCollider* ramp = MakeRamp(0.8f, 3.0f);

    Enter(ramp, ai);
    ASSERT_TRUE(UntilGlide(ramp));
    Step(5);
    engine::Ref<GameObject> glider = ramp->_glider;
    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    Step();
    EXPECT_FALSE(glider);
    EXPECT_TRUE(ramp->_tweenerUp.IsActive()) << "the push goes on";

    ASSERT_TRUE(StepUntil([&] { return ramp->_glidingOver; }));
    EXPECT_EQ(Vel(ai).y, -3.0f);
    EXPECT_FALSE(ramp->_glider);

    // The next launch brings a new glider.
    BodyOf(ai).MovePosition({1.4f, kStartY, 0});
    BodyOf(ai).SetVelocity(glm::vec3(0.0f));
    Step();
    Enter(ramp, ai);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(ramp->_glider); }));
}

struct GoneCase {
    const char* name;
    bool gliding;       // destroyed during the glide, else during the rise
    bool wheelAndTag;   // the race removes the wheel with its name tag, else the ramp goes
};
void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

class RampGoneTest : public RampTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(RampGoneTest, CallbacksOutliveTheWheelOrTheRamp) {
    const GoneCase& c = GetParam();
    WheelPlayer* player = Player();
    GlidingCollider* ramp = MakeRamp(2.5f);
    engine::Ref<GlidingCollider> rampRef(ramp);
    engine::LogCapture log;

    Enter(ramp, player);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(ramp->_perfectEff); }));
    if (c.gliding) {
        ASSERT_TRUE(UntilGlide(ramp));
        Step(5);
    }
    engine::Ref<GameObject> glider = ramp->_glider;
    if (c.wheelAndTag) {
        engine::Object::Destroy(player->_rankingName);
        engine::Object::Destroy(&player->gameObject());
        control->_wheel = nullptr;
    } else {
        engine::Object::Destroy(&ramp->gameObject());
    }
    Run(3.0f);
    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    Step();
    EXPECT_EQ(static_cast<bool>(rampRef), c.wheelAndTag);
    EXPECT_FALSE(glider) << "a free glider does not stay behind";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Moments, RampGoneTest,
                         ::testing::Values(GoneCase{"wheel_while_rising", false, true},
                                           GoneCase{"wheel_while_gliding", true, true},
                                           GoneCase{"ramp_while_rising", false, false},
                                           GoneCase{"ramp_while_gliding", true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RampTest, TheTraceNamesEveryStep) {
    WheelControl* ai = Ai(2);
    GlidingCollider* ramp = MakeRamp(0.8f);

    Enter(ramp, ai);
    ASSERT_TRUE(UntilGlide(ramp));
    ASSERT_TRUE(StepUntil([&] { return ramp->_glidingOver; }));

    EXPECT_EQ(EventsOf("GlidingCollider"), (std::vector<std::string>{"launch", "glider", "glide", "end"}));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().lane, 2);
}

TEST_F(RampTest, APhysicsStepDoesNotAllocate) {
    WheelPlayer* player = Player();
    GlidingCollider* ramp = MakeRamp(2.5f);
    Enter(ramp, player);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(ramp->_perfectEff); }));
    EXPECT_EQ(rolltest::AllocationsOf([&] {
                  for (int i = 0; i < 5; ++i) ramp->FixedUpdate();  // braking, glider following
              }),
              0);
    ASSERT_TRUE(StepUntil([&] { return ramp->_glidingOver; }));
    EXPECT_EQ(rolltest::AllocationsOf([&] {
                  for (int i = 0; i < 5; ++i) ramp->FixedUpdate();  // glider following after the glide
              }),
              0);
}

}  // namespace
}  // namespace game::test
