// The motion every wheel shares: push below the cap, the waiting state before the start,
// growing and shrinking with the scenery test, collider radius, speed lines, the final
// acceleration and the camera zoom.
#include <glm/gtc/quaternion.hpp>

#include "tests/game/wheels/WheelFixture.h"

namespace game::test {
namespace {

class WheelMotionTest : public WheelFixture {
protected:
    // A plain wheel of lane 0 floating still in the air (no world gravity, no drag).
    WheelControl* Floating(const glm::vec3& position = {0.0f, 5.0f, 0.0f}) {
        WheelControl* wheel = Wheel<WheelControl>(0, position);
        tag = NameTag();
        wheel->Init(PlayerState::NONE, "W", 0, tag, 1000.0f);
        wheel->_rigidBody->useGravity = false;
        return wheel;
    }
    // A wheel whose body does not move, for the size tests.
    WheelControl* Still(int lane, const glm::vec3& position) {
        WheelControl* wheel = Wheel<WheelControl>(lane, position);
        wheel->Init(PlayerState::NONE, "W", lane, NameTag(), 1000.0f);
        wheel->_rigidBody->isKinematic = true;
        return wheel;
    }

    engine::GameObject* tag = nullptr;
};

struct PushCase {
    float velocityZ;
    bool pushed;
};

class PushAtTheCapTest : public WheelMotionTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushAtTheCapTest, PushesOnlyWhileTheForwardVelocityIsBelowTheCap) {
    RacingWheelModel::inst().gravity = 0.0f;
    WheelControl* wheel = Floating();
    wheel->_speedUp = 10.0f;
    wheel->_speed = 50.0f;  // 1 kg: +1 m/s per step when pushed
    wheel->GameStart(0);
    wheel->_rigidBody->SetVelocity({0.0f, 0.0f, GetParam().velocityZ});
    wheel->_rigidBody->WakeUp();
    Frame();
    const float expected = GetParam().velocityZ + (GetParam().pushed ? 1.0f : 0.0f);
    EXPECT_NEAR(wheel->_rigidBody->velocity().z, expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cap, PushAtTheCapTest,
                         ::testing::Values(PushCase{9.99f, true}, PushCase{10.0f, false}, PushCase{10.5f, false},
                                           PushCase{-3.0f, true}));

TEST_F(WheelMotionTest, BeforeTheStartNothingPushesSpinsOrPullsButTheTagFollows) {
    WheelControl* wheel = Floating();
    wheel->_speedUp = 10.0f;
    wheel->_speed = 50.0f;
    wheel->_rigidBody->WakeUp();
    wheel->transform().SetPosition({1.0f, 6.0f, 3.0f});
    Frame(5);
    EXPECT_EQ(wheel->_rigidBody->velocity(), glm::vec3(0.0f));
    EXPECT_NEAR(glm::angle(wheel->_rigidBody->rotation()), 0.0f, 1e-5f);
    EXPECT_EQ(tag->transform().position(), wheel->transform().position());

    // After the start one step brings the push (+1), the extra gravity (-5 N: -0.1 m/s)
    // and a spin of 50 x 0.02 x 5 = 5 degrees about the wheel's own x axis.
    wheel->GameStart(0);
    Frame();
    EXPECT_NEAR(wheel->_rigidBody->velocity().z, 1.0f, 1e-4f);
    EXPECT_NEAR(wheel->_rigidBody->velocity().y, -0.1f, 1e-4f);
    const glm::quat turn = wheel->_rigidBody->rotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 5.0f, 1e-3f);
    EXPECT_NEAR(std::abs(glm::axis(turn).x), 1.0f, 1e-4f);
}

TEST_F(WheelMotionTest, GrowingSetsTheBigPushAndReachesTheBigScaleAndCollider) {
    WheelControl* wheel = Still(0, {0.0f, 5.0f, 0.0f});
    wheel->_initSpeed = 20.0f;
    Frame();
    wheel->WheelScaleAmplify();
    EXPECT_EQ(wheel->_wheelState, WheelState::MAX);
    EXPECT_FLOAT_EQ(wheel->_speed, 30.0f);
    Seconds(1.2f);  // 2 scale units at 2 per second
    EXPECT_EQ(ModelScale(*wheel), kMaxScale);
    EXPECT_FLOAT_EQ(wheel->_collider->radius, 1.8f);

    wheel->WheelScaleNarrow();
    EXPECT_EQ(wheel->_wheelState, WheelState::MIN);
    EXPECT_FLOAT_EQ(wheel->_speed, 20.0f);
    Seconds(1.2f);
    EXPECT_EQ(ModelScale(*wheel), kMinScale);
    EXPECT_FLOAT_EQ(wheel->_collider->radius, 0.48f);
}

TEST_F(WheelMotionTest, GrowingDuringAShrinkCancelsItAndGoesOnFromTheCurrentScale) {
    WheelControl* wheel = Still(0, {0.0f, 5.0f, 0.0f});
    Frame();
    wheel->WheelScaleAmplify();
    Seconds(1.2f);
    wheel->WheelScaleNarrow();
    Frame(10);
    const float halfway = ModelScale(*wheel).y;
    ASSERT_LT(halfway, kMaxScale.y);
    ASSERT_GT(halfway, kMinScale.y);

    wheel->WheelScaleAmplify();
    float last = ModelScale(*wheel).y;
    EXPECT_GE(last, halfway);
    EXPECT_LT(last, halfway + 0.05f) << "no jump: growth goes on from where the shrink stopped";
    for (int i = 0; i < 60; ++i) {
        Frame();
        const float now = ModelScale(*wheel).y;
        EXPECT_GE(now, last) << "the cancelled shrink must not keep pulling the scale down";
        last = now;
    }
    EXPECT_EQ(ModelScale(*wheel), kMaxScale);
}

struct BlockCase {
    int barLayer;
    const char* barTag;
    bool blocked;
};

class GrowBlockedTest : public WheelMotionTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(GrowBlockedTest, OnlySceneryOfTheWheelsOwnLaneOrLayerZeroHoldsTheGrowthBack) {
    // Lane 1's wheel (layer 10) under a bar 1.2 m above its centre.
    WheelControl* wheel = Still(1, {0.0f, 0.5f, 0.0f});
    engine::GameObject* bar = SceneBar(GetParam().barLayer, {0.0f, 1.7f, 0.0f});
    bar->SetTag(GetParam().barTag);
    Frame();
    wheel->WheelScaleAmplify();
    Seconds(1.0f);
    if (GetParam().blocked) {
        EXPECT_EQ(ModelScale(*wheel), kMinScale);
        EXPECT_EQ(wheel->_wheelState, WheelState::MAX) << "the wheel wants to be big";
        // It keeps trying: once the bar is gone it grows.
        engine::Object::Destroy(bar);
        Seconds(1.2f);
    }
    EXPECT_EQ(ModelScale(*wheel), kMaxScale);
}

INSTANTIATE_TEST_SUITE_P(Lanes, GrowBlockedTest,
                         ::testing::Values(BlockCase{10, "scene", true},     // own lane
                                           BlockCase{0, "scene", true},      // shared layer
                                           BlockCase{11, "scene", false},    // lane 2's bar
                                           BlockCase{9, "scene", false},     // lane 0's bar
                                           BlockCase{10, "Untagged", false}  // not scenery
                                           ));

struct ReachCase {
    float gap;         // metres from the blocking sphere's centre up to the bar
    float grownTo;     // model height at which the growth stops
};

class GrowReachTest : public WheelMotionTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(GrowReachTest, TheBlockingSphereIsTheNextUnclampedHeightTimesHalfOfPi) {
    // Steps of 0.4 (20 per second): the blocking radius of a step from height y is
    // (y + 0.4) x 1.57, centred 0.2 above and 0.2 behind the wheel.
    RacingWheelModel::inst().scaleSpeed = 20.0f;
    WheelControl* wheel = Still(0, {0.0f, 0.0f, 0.0f});
    const float barBottom = 0.2f + GetParam().gap;
    engine::GameObject* bar = SceneBar(9, {0.0f, barBottom + 0.1f, -0.2f});
    bar->GetComponent<engine::BoxCollider>()->size = {3.0f, 0.2f, 0.4f};
    Frame();
    wheel->WheelScaleAmplify();
    Frame(10);
    EXPECT_NEAR(ModelScale(*wheel).y, GetParam().grownTo, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Gaps, GrowReachTest,
                         ::testing::Values(ReachCase{2.1f, 1.0f},    // 1.4 x 1.57 = 2.2 reaches it at once
                                           ReachCase{2.5f, 1.4f},    // 1.8 x 1.57 = 2.83 reaches it next
                                           ReachCase{3.2f, 1.8f}));  // 2.2 x 1.57 = 3.45

TEST_F(WheelMotionTest, ColliderRadiusRunsLinearlyWithTheModelHeight) {
    WheelControl* wheel = Wheel<WheelControl>(0, {0.0f, 5.0f, 0.0f});
    Frame();
    struct Case {
        float y;
        float radius;
    };
    for (const Case c : {Case{1.0f, 0.48f}, Case{3.0f, 1.8f}, Case{2.0f, 1.14f}, Case{1.5f, 0.81f}}) {
        EXPECT_NEAR(wheel->ColliderRadiusFor(c.y), c.radius, 1e-5f) << "y = " << c.y;
    }
    wheel->maxScale = wheel->minScale;  // no size range: the small radius, not a division by zero
    EXPECT_FLOAT_EQ(wheel->ColliderRadiusFor(1.0f), 0.48f);
}

TEST_F(WheelMotionTest, SpeedLineStatesSwitchAtNineAndTwelve) {
    struct Case {
        float speed;
        int state;
    };
    for (const Case c : {Case{0.0f, 0}, Case{9.0f, 0}, Case{9.01f, 1}, Case{11.99f, 1}, Case{12.0f, 2}, Case{40.0f, 2}}) {
        EXPECT_EQ(WheelControl::SpeedLineState(c.speed), c.state) << "speed " << c.speed;
    }
}

TEST_F(WheelMotionTest, SpeedLinesLightTheCameraEffectsOnlyWhenTheStateChanges) {
    auto& effects = RacingWheelModel::inst().lstSpeedEff;
    engine::GameObject* light = engine::GameObject::Create("Light lines");
    engine::GameObject* strong = engine::GameObject::Create("Strong lines");
    light->SetActive(false);
    strong->SetActive(false);
    effects = {light, strong};
    WheelControl* wheel = Floating();

    wheel->_rigidBody->SetVelocity({0.0f, 6.0f, 8.0f});  // speed 10
    wheel->UpdateSpeedEff();
    EXPECT_TRUE(light->activeSelf());
    EXPECT_FALSE(strong->activeSelf());

    light->SetActive(false);  // someone else switched it off: the same state writes nothing
    wheel->UpdateSpeedEff();
    EXPECT_FALSE(light->activeSelf());

    wheel->_rigidBody->SetVelocity({0.0f, 0.0f, 12.0f});
    wheel->UpdateSpeedEff();
    EXPECT_TRUE(light->activeSelf());
    EXPECT_TRUE(strong->activeSelf());

    wheel->_rigidBody->SetVelocity({0.0f, 0.0f, 9.0f});
    wheel->UpdateSpeedEff();
    EXPECT_FALSE(light->activeSelf());
    EXPECT_FALSE(strong->activeSelf());
    EXPECT_EQ(wheel->stateup, 0);
}

TEST_F(WheelMotionTest, FinalAccelerationRunsOncePerRunAndNeverBeforeTheStart) {
    RacingWheelModel::inst().gravity = 0.0f;
    BusLog reached;
    Listen(MsgType::REACH_END_ACCELERATE, reached);
    WheelControl* wheel = Floating();
    wheel->runWayNumber = 2;
    wheel->EndPosAcceleration();
    EXPECT_TRUE(reached.got.empty()) << "before the start onAcc is already set";

    wheel->GameStart(0);
    wheel->_speed = 1000.0f;  // the normal push must stop once the final run begins
    wheel->_speedUp = 1000.0f;
    wheel->maxForce = 1.0f;
    wheel->timesAcceleration = 1.0f;
    wheel->maxSpeed = 60.0f;
    wheel->EndPosAcceleration();
    wheel->EndPosAcceleration();
    ASSERT_EQ(reached.got.size(), 1u);
    EXPECT_EQ(reached.got[0].Int(), 2);
    EXPECT_TRUE(wheel->onAcc);

    // The tween ramps 0 -> 1 N over 1 s on a 1 kg wheel: about 0.5 m/s gained, and after it ends
    // nothing pushes any more.
    Seconds(1.2f);
    const float gained = wheel->_rigidBody->velocity().z;
    EXPECT_NEAR(gained, 0.5f, 0.05f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(wheel->_rigidBody->velocity().z, gained);
}

TEST_F(WheelMotionTest, FinalAccelerationPushesOnlyBelowItsSpeedLimit) {
    RacingWheelModel::inst().gravity = 0.0f;
    WheelControl* wheel = Floating();
    wheel->GameStart(0);
    wheel->maxForce = 500.0f;
    wheel->timesAcceleration = 1.0f;
    wheel->maxSpeed = 5.0f;
    wheel->_rigidBody->SetVelocity({0.0f, 0.0f, 5.0f});
    wheel->EndPosAcceleration();
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(wheel->_rigidBody->velocity().z, 5.0f);
}

TEST_F(WheelMotionTest, ZoomFormulasUseTheDistanceAboveSixty) {
    WheelControl* wheel = Floating();
    struct Case {
        float maxCameraDis, curve, far, near;
    };
    for (const Case c : {Case{80, 0, 60, 80}, Case{80, 1, 80, 60}, Case{80, 0.5f, 70, 70}, Case{80, 0.25f, 65, 75},
                         Case{100, 1, 100, 60}}) {
        wheel->maxCameraDis = c.maxCameraDis;
        EXPECT_FLOAT_EQ(wheel->FarFieldOfView(c.curve), c.far);
        EXPECT_FLOAT_EQ(wheel->NearFieldOfView(c.curve), c.near);
    }
}

TEST_F(WheelMotionTest, ZoomTweensDriveTheMainCameraThroughTheControllersCurve) {
    // A curve that reaches its top at half time: the zoom-out is at 80 after 1 of its 2 s.
    gc->cameraAnimCur.keys = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}};
    WheelControl* wheel = Floating();
    wheel->CameraFieldOfViewFar();
    Seconds(0.5f);
    EXPECT_NEAR(mainCamera->fieldOfView, 70.0f, 0.5f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(mainCamera->fieldOfView, 80.0f);
    Seconds(1.0f);  // the rest of the zoom-out holds the top of the curve
    EXPECT_FLOAT_EQ(mainCamera->fieldOfView, 80.0f);

    gc->cameraAnimCur.keys = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    wheel->CameraFieldOfViewNear();
    Seconds(0.5f);
    EXPECT_NEAR(mainCamera->fieldOfView, 70.0f, 0.5f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(mainCamera->fieldOfView, 60.0f);
}

TEST_F(WheelMotionTest, TheTagShowsTheLaneColourAndTheRankItIsGiven) {
    const auto& model = RacingWheelModel::inst();
    WheelControl* wheel = Wheel<WheelControl>(2, {0.0f, 5.0f, 0.0f});
    engine::GameObject* nameTag = NameTag();
    wheel->Init(PlayerState::AI, "W", 2, nameTag, 1000.0f);
    auto* lane = nameTag->transform().GetChild(1)->gameObject().GetComponent<engine::SpriteRenderer>();
    auto* rank = nameTag->transform().GetChild(2)->gameObject().GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(lane->sprite, model.lstRankingSpriteColor[2]);
    EXPECT_EQ(rank->sprite, model.lstRankingSprite[2]) << "before the first ranking the rank shown is the lane";
    wheel->UpRanking(0);
    EXPECT_EQ(rank->sprite, model.lstRankingSprite[0]);
    wheel->UpRanking(7);  // no such rank: the sprite stays
    EXPECT_EQ(rank->sprite, model.lstRankingSprite[0]);
}

TEST_F(WheelMotionTest, SpeedUpgradesChangeThePushAndCapButNotTheCurrentPush) {
    WheelControl* wheel = Floating();
    wheel->_speed = 1.0f;
    engine::Prefs::SetInt(RacingWheelModel::kAddSpeedLevelKey, 2);
    engine::Prefs::SetInt(RacingWheelModel::kMaxSpeedLevelKey, 3);
    wheel->AddWheelSpeed();
    EXPECT_FLOAT_EQ(wheel->_initSpeed, 24.0f);
    EXPECT_NE(engine::GameObject::Find("FXAddSpeed"), nullptr);
    wheel->MaxWheelSpeed();
    EXPECT_FLOAT_EQ(wheel->_speedUp, 45.0f);
    EXPECT_NE(engine::GameObject::Find("FXMaxSpeed"), nullptr);
    EXPECT_FLOAT_EQ(wheel->_speed, 1.0f) << "the push changes at the next grow or shrink";
    Seconds(3.1f);
    EXPECT_EQ(engine::GameObject::Find("FXAddSpeed"), nullptr) << "effects last 3 s";
}

}  // namespace
}  // namespace game::test
