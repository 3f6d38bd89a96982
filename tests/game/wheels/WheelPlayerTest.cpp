// The player's wheel: hold-to-grow input, start boost, end line, vibration, key, airborne
// pull, charge pickups and the final run.
#include "game/framework/SettingModel.h"
#include "game/rewards/ToolsModel.h"
#include "tests/game/wheels/WheelFixture.h"

namespace game::test {
namespace {

// Shared base for the plain tests below and, through KeyPickupTest and FinalRunTest, for two
// parameterised suites that add WithParamInterface to it.
class WheelPlayerTest : public WheelFixture {
protected:
    // The player floating with no world gravity, no extra gravity and no airborne pull,
    // so that only what a test adds moves it.
    WheelPlayer* Floating(const glm::vec3& position = {0.0f, 5.0f, 0.0f}, float endLine = 1000.0f) {
        // The tuning is zeroed before the wheel is built, so a value read while building is
        // already zero. A test that wants the pull sets the model itself and calls Player
        // directly.
        RacingWheelModel& model = RacingWheelModel::inst();
        model.gravity = 0.0f;
        model.jumpSpeedAmplify = 0.0f;
        model.jumpSpeedNarrow = 0.0f;
        WheelPlayer* player = Player(position, endLine);
        // The rigid body's own gravity flag is separate from the model's gravity value, so both
        // have to be off.
        player->_rigidBody->useGravity = false;
        return player;
    }
};

TEST_F(WheelPlayerTest, InitTakesThePlayersUpgradesAndHidesTheName) {
    // The levels are stored first because the expectations read the speeds straight after the
    // wheel is built. Two different levels make a mix-up of the keys show.
    engine::Prefs::SetInt(RacingWheelModel::kAddSpeedLevelKey, 1);
    engine::Prefs::SetInt(RacingWheelModel::kMaxSpeedLevelKey, 2);
    WheelPlayer* player = Floating();
    EXPECT_FLOAT_EQ(player->_initSpeed, 22.0f);
    EXPECT_FLOAT_EQ(player->_speedUp, 40.0f);
    EXPECT_EQ(player->playerState, PlayerState::PLAYER);
    EXPECT_FALSE(player->_rankingName->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_TRUE(player->_rigidBody->IsSleeping()) << "asleep until the start";
}

TEST_F(WheelPlayerTest, ATouchBeforeTheStartDoesNothingAndTheStartGrowsTheWheel) {
    WheelPlayer* player = Floating();
    pointer->Press();
    Frame(5);
    EXPECT_EQ(player->_wheelState, WheelState::MIN);
    EXPECT_EQ(ModelScale(*player), kMinScale);
    // Let go before the start, so that the growth below can come from GameStart alone and not from
    // a finger still down.
    pointer->Release();
    Frame();

    player->GameStart(0);
    // The state changes inside GameStart, while the model's scale follows over the next frames.
    // That is why the scale is checked after ten more frames.
    EXPECT_EQ(player->_wheelState, WheelState::MAX);
    EXPECT_TRUE(player->onAmplify);
    EXPECT_FALSE(gc->onPass) << "the ranking starts";
    EXPECT_TRUE(gc->onUpdateProgressBar);
    Frame(10);
    EXPECT_GT(ModelScale(*player).y, kMinScale.y);
}

TEST_F(WheelPlayerTest, PressAndReleaseInOneFrameGrowThenShrinkSoTheShrinkWins) {
    WheelPlayer* player = Floating();
    player->GameStart(1);
    // The start leaves the wheel growing, so it is shrunk first. The ASSERT below stops the test
    // if it is not back at kMinScale, because the later checks compare with that size.
    player->WheelScaleNarrow();
    Frame(30);
    ASSERT_EQ(ModelScale(*player), kMinScale);

    // No frame passes between the two calls, so one and the same update sees both the press and
    // the release.
    pointer->Press();
    pointer->Release();
    Frame();
    EXPECT_EQ(player->_wheelState, WheelState::MIN);
    EXPECT_FLOAT_EQ(player->_speed, player->_initSpeed);
    Frame(10);
    EXPECT_EQ(ModelScale(*player), kMinScale);

    pointer->Press();  // a plain hold grows
    Frame(10);
    EXPECT_EQ(player->_wheelState, WheelState::MAX);
    EXPECT_GT(ModelScale(*player).y, kMinScale.y);
    pointer->Release();
    Frame();
    EXPECT_EQ(player->_wheelState, WheelState::MIN);
}

TEST_F(WheelPlayerTest, StartBoostStopsAtOnePointTwoTimesTheCapAndResumesWhenSlowed) {
    WheelPlayer* player = Floating();
    player->_initSpeed = 0.0f;
    player->_biggerSpeed = 0.0f;  // no push: only the boost adds speed
    player->_speedUp = 10.0f;     // the boost adds while z velocity < 12
    player->GameStart(0);         // +3 m/s per frame for 1 s
    // The boost gives 3, 6, 9, 12 in four frames. At 12 the condition "below 12" fails, so the
    // other six frames add nothing.
    Frame(10);
    EXPECT_NEAR(player->_rigidBody->velocity().z, 12.0f, 1e-4f);

    // Ten frames are 0.2 s, so the 1 s boost still runs. The limit is tested before adding: 11 is
    // below 12 and gets one more push, which is how the speed ends at 14, above the limit.
    player->_rigidBody->SetVelocity({0.0f, 0.0f, 5.0f});  // slowed during the boost
    Frame(10);
    EXPECT_NEAR(player->_rigidBody->velocity().z, 14.0f, 1e-4f) << "5 + 3 + 3 + 3: resumed until over 12";

    // By now 1.4 s have passed. A standing wheel is well below 12, so staying at 0 shows that the
    // time limit ended the boost and not the speed limit.
    Seconds(1.0f);  // the boost is over
    player->_rigidBody->SetVelocity({0.0f, 0.0f, 0.0f});
    Frame(10);
    EXPECT_NEAR(player->_rigidBody->velocity().z, 0.0f, 1e-4f);
}

TEST_F(WheelPlayerTest, TheEndLineCheckIsInclusiveAndFreezesTheRanking) {
    struct Case {
        float z;
        bool crossed;
    };
    // One position just short of the line at z = 50, one exactly on it and one beyond it.
    for (const Case c : {Case{49.99f, false}, Case{50.0f, true}, Case{60.0f, true}}) {
        WheelPlayer* player = Floating({0.0f, 5.0f, c.z}, 50.0f);
        // A kinematic body stays where it is placed, so 49.99 cannot drift over the line during
        // the frame.
        player->_rigidBody->isKinematic = true;
        // onPass lives in the shared controller and would still be set from the previous crossed
        // case.
        gc->onPass = false;
        Frame();
        EXPECT_EQ(player->onendLine, c.crossed) << "z = " << c.z;
        EXPECT_EQ(gc->onPass, c.crossed) << "z = " << c.z;
        // The controller's list is emptied by hand along with the wheel, so the next case does not
        // start with a destroyed wheel in it.
        engine::Object::Destroy(&player->gameObject());
        gc->_lstAllGamePlayer.clear();
        Frame();
    }
}

// Forward speed before and after a jolt, and the vibration expected in milliseconds; 0 stands for
// none.
struct VibrationCase {
    float previous;
    float now;
    int ms;
};

// Needs no wheel fixture: VibrationFor is called without an object and works from the two speeds
// alone.
class VibrationForTest : public ::testing::TestWithParam<VibrationCase> {};

TEST_P(VibrationForTest, StrongAboveTwelveLightAboveEightNeverFromOneOrLess) {
    EXPECT_EQ(WheelPlayer::VibrationFor(GetParam().previous, GetParam().now), GetParam().ms)
        << GetParam().previous << " -> " << GetParam().now;
}

// 20 to 7 is a drop of 13 and gives 10 ms, 20 to 11 is a drop of 9 and gives 5 ms. From 1 to -20
// the drop is 21, yet nothing is felt because the earlier speed must be above 1; from 1.5 it is.
INSTANTIATE_TEST_SUITE_P(Drops, VibrationForTest,
                         ::testing::Values(VibrationCase{20, 7, 10}, VibrationCase{20, 11, 5}, VibrationCase{20, 13, 0},
                                           VibrationCase{20, 8, 5},   // a drop of exactly 12 is light
                                           VibrationCase{20, 12, 0},  // a drop of exactly 8 is nothing
                                           VibrationCase{1, -20, 0}, VibrationCase{0.5f, -20, 0},
                                           VibrationCase{1.5f, -20, 10}, VibrationCase{20, 25, 0}));

TEST_F(WheelPlayerTest, ASuddenLossOfSpeedVibratesAfterADelayUnlessSwitchedOff) {
    TraceLog device("device");
    WheelPlayer* player = Floating();
    player->GameStart(2);
    // Without push or boost the speeds set by hand stay as they are, so the drop is exactly 13.
    // With _speedUp at 0 the boost limit is 0 too, below both speeds used here.
    player->_initSpeed = player->_biggerSpeed = 0.0f;
    player->_speed = 0.0f;
    player->_speedUp = 0.0f;
    player->_rigidBody->SetVelocity({0.0f, 0.0f, 20.0f});
    // The frames at 20 give the wheel an earlier speed to compare with when 7 arrives.
    Frame(2);
    player->_rigidBody->SetVelocity({0.0f, 0.0f, 7.0f});  // a wall
    Frame();
    // One frame and 0.1 s make 0.12 s, still short of the 0.15 s delay; the next 0.1 s passes it.
    Seconds(0.1f);
    EXPECT_TRUE(device.entries.empty()) << "felt 0.15 s after the jolt";
    Seconds(0.1f);
    ASSERT_EQ(device.entries.size(), 1u);
    EXPECT_EQ(device.entries[0]["op"], "vibrate");
    EXPECT_EQ(device.entries[0]["ms"], 10);

    // The same jolt again, now with a wait far beyond the delay, so the count staying at 1 is not
    // just a late vibration.
    SettingModel::inst().SetVibrationOpen(false);
    player->_rigidBody->SetVelocity({0.0f, 0.0f, 20.0f});
    Frame(2);
    player->_rigidBody->SetVelocity({0.0f, 0.0f, 7.0f});
    Seconds(0.5f);
    EXPECT_EQ(device.entries.size(), 1u);
}

// The level, whether its key was saved as taken earlier, and whether the wheel should pick it up.
struct KeyCase {
    int level;
    bool takenBefore;
    bool picked;
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class KeyPickupTest : public WheelPlayerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyPickupTest, OnlyAnEvenLevelsUntakenKeyIsPickedUp) {
    gc->_levelNumber = GetParam().level;
    if (GetParam().takenBefore) ToolsModel::inst().SaveLevelGetKey(GetParam().level);
    WheelPlayer* player = Player({0.0f, 5.0f, 0.0f}, 1000.0f, 10.0f);
    // Keeps the start's push from carrying the wheel from 9.9 past the key at 10 within the three
    // frames.
    player->_rigidBody->isKinematic = true;
    player->transform().SetPosition({0.0f, 5.0f, 9.9f});
    player->GameStart(1);
    Frame(3);
    EXPECT_FALSE(player->onGetKey);
    player->transform().SetPosition({0.0f, 5.0f, 10.0f});
    Frame(3);
    EXPECT_EQ(player->onKey, !GetParam().picked);
    EXPECT_EQ(player->onGetKey, GetParam().picked);
}

// Levels 3 and 7 fail for being odd. Level 4 is even but its key was taken before, so level 2 is
// the one pickup.
INSTANTIATE_TEST_SUITE_P(Levels, KeyPickupTest,
                         ::testing::Values(KeyCase{2, false, true}, KeyCase{3, false, false}, KeyCase{7, false, false},
                                           KeyCase{4, true, false}));

TEST_F(WheelPlayerTest, AirbornePullDependsOnTheSizeAndContactsKeepItOff) {
    RacingWheelModel& model = RacingWheelModel::inst();
    // Unlike Floating, this leaves jumpSpeedAmplify and jumpSpeedNarrow at their values, because
    // that pull is what is measured.
    model.gravity = 0.0f;
    WheelPlayer* player = Player({0.0f, 20.0f, 0.0f});
    player->_rigidBody->useGravity = false;
    // A new wheel sleeps until the start, and GameStart is not called here.
    player->_rigidBody->WakeUp();
    Frame(10);  // 0.2 s with no contact: airborne
    const float before = player->_rigidBody->velocity().y;
    Frame();
    EXPECT_NEAR(player->_rigidBody->velocity().y - before, -10.0f * 0.02f, 1e-4f) << "small: jumpSpeedNarrow";
    // Set directly instead of by growing, so that nothing but the choice of pull changes: from
    // -0.2 to -0.6 m/s per 0.02 s frame.
    player->_wheelState = WheelState::MAX;
    const float big = player->_rigidBody->velocity().y;
    Frame();
    EXPECT_NEAR(player->_rigidBody->velocity().y - big, -30.0f * 0.02f, 1e-4f) << "big: jumpSpeedAmplify";

    // Resting on a floor every contact step renews the contact time.
    Floor(9);
    player->_rigidBody->useGravity = true;
    player->transform().SetPosition({0.0f, 0.48f, 0.0f});
    player->_rigidBody->SetVelocity(glm::vec3(0.0f));
    Frame(30);
    // The tolerance is one physics step of 0.02 s plus a little rounding.
    EXPECT_NEAR(player->times, engine::Time::fixedTime(), 0.021f);
}

TEST_F(WheelPlayerTest, AWheelBuiltLongAfterTheStartCountsAsOnTheRoadForItsFirstMoments) {
    RacingWheelModel& model = RacingWheelModel::inst();
    model.gravity = 0.0f;
    // This makes 1.2 s on the clock. If the contact time began at 0, the new wheel would count as
    // long airborne and be pulled down at once.
    Frame(60);  // the game has run a while before this race is built
    WheelPlayer* player = Player({0.0f, 20.0f, 0.0f});
    player->_rigidBody->useGravity = false;
    player->_rigidBody->WakeUp();
    EXPECT_FLOAT_EQ(player->times, engine::Time::fixedTime());
    Frame(3);  // 0.06 s: within the ground time, so no pull
    EXPECT_FLOAT_EQ(player->_rigidBody->velocity().y, 0.0f);
    Frame(10);
    EXPECT_LT(player->_rigidBody->velocity().y, 0.0f) << "airborne from 0.11 s on";
}

TEST_F(WheelPlayerTest, ChargePickupsCountAndAreAnnounced) {
    BusLog got;
    Listen(MsgType::GET_AERATE, got);
    WheelPlayer* player = Floating();
    // Starting from 1 shows that the pickups are added to the count and do not set it.
    gc->aerateGet = 1;
    player->GetAerate();
    player->GetAerate();
    EXPECT_EQ(gc->aerateGet, 3);
    EXPECT_EQ(got.got.size(), 2u);
}

struct FinalRunCase {
    int collected;
    float force, speed, duration;
};

class FinalRunTest : public WheelPlayerTest, public ::testing::WithParamInterface<FinalRunCase> {};

TEST_P(FinalRunTest, TheFinalRunGrowsWithTheChargePickupsCollected) {
    // Push 20 and cap 30 at level 0; factors force 10..20, speed 1..2, time 1..3 s.
    BusLog used;
    Listen(MsgType::USE_AERATE, used);
    WheelPlayer* player = Floating();
    player->GameStart(1);
    // The share collected places each factor in its range. For 2 of 4 that is one half: force 15 x
    // 20 = 300, speed 1.5 x 30 = 45, time 2 s.
    gc->aerateNum = 4;
    gc->aerateGet = GetParam().collected;
    player->EndPosAcceleration();
    EXPECT_FLOAT_EQ(player->maxForce, GetParam().force);
    EXPECT_FLOAT_EQ(player->maxSpeed, GetParam().speed);
    EXPECT_FLOAT_EQ(player->timesAcceleration, GetParam().duration);
    ASSERT_EQ(used.got.size(), 1u);
    EXPECT_EQ(used.got[0].kind(), Payload::Kind::Float);
    EXPECT_FLOAT_EQ(used.got[0].Float(), GetParam().duration);
}

INSTANTIATE_TEST_SUITE_P(Pickups, FinalRunTest,
                         ::testing::Values(FinalRunCase{4, 400.0f, 60.0f, 3.0f}, FinalRunCase{0, 200.0f, 30.0f, 1.0f},
                                           FinalRunCase{2, 300.0f, 45.0f, 2.0f}));

TEST_F(WheelPlayerTest, TheFinalRunZoomsOutShowsATrailAndClosesTheEffectsOnce) {
    engine::GameObject* assets = engine::GameObject::Create("Assets");
    auto* prefabs = assets->AddComponent<AssetPrefabsManager>();
    prefabs->endSpeedEff = engine::Template::Load(RacingWheelModel::END_SPEED_EFF);
    // Without the template there would be no trail to look up further down, so the test stops
    // here.
    ASSERT_NE(prefabs->endSpeedEff, nullptr);
    gc->cameraAnimCur.keys = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    BusLog closed, reached, used;
    Listen(MsgType::END_EFF_CLOSE, closed);
    Listen(MsgType::REACH_END_ACCELERATE, reached);
    Listen(MsgType::USE_AERATE, used);

    WheelPlayer* player = Floating();
    player->GameStart(1);
    gc->aerateNum = 0;  // nothing to collect counts as all collected: 3 s
    player->EndPosAcceleration();
    player->EndPosAcceleration();  // once per run
    EXPECT_TRUE(gc->onSpeed);
    EXPECT_EQ(reached.got.size(), 1u);
    EXPECT_EQ(used.got.size(), 1u);
    // An ASSERT, because GetChild(3) on the next line needs the fourth child. A second trail from
    // the repeated call would make it five.
    ASSERT_EQ(player->_rankingName->transform().childCount(), 4u) << "the trail hangs under the name tag";
    engine::Transform* trail = player->_rankingName->transform().GetChild(3);
    EXPECT_EQ(trail->localPosition(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(mainCamera->fieldOfView, 60.0f) << "the zoom starts at the next timer tick";

    Seconds(1.0f);
    EXPECT_GT(mainCamera->fieldOfView, 60.0f);
    EXPECT_TRUE(closed.got.empty());
    EXPECT_TRUE(trail->GetChild(0)->gameObject().activeSelf());
    // In total 3.1 s, just past the 3 s run.
    Seconds(2.1f);
    EXPECT_EQ(closed.got.size(), 1u);
    EXPECT_FALSE(trail->GetChild(0)->gameObject().activeSelf()) << "the trail's glow goes out at the end";
}

TEST_F(WheelPlayerTest, SlowDownPressesTheWheelDownForOneSecond) {
    WheelPlayer* player = Floating();
    // GameStart is not called, so the body has to be woken before a force can move it.
    player->_rigidBody->WakeUp();
    player->SlowDown();
    Seconds(1.1f);
    const float pressed = player->_rigidBody->velocity().y;
    // About 500 N x 1 s x 2/3 (the default out-quad ease) on a 1 kg wheel.
    EXPECT_LT(pressed, -250.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(player->_rigidBody->velocity().y, pressed) << "nothing after the tween";
}

TEST_F(WheelPlayerTest, ALongHoldEndsWithAHopAShortOneDoesNot) {
    WheelPlayer* player = Floating();
    player->_rigidBody->WakeUp();
    // Amplifys and Narrows mark the two ends of a hold. The time between them decides the hop: 1 s
    // gives none, 2.1 s gives 4 m/s upwards and forwards.
    player->WheelScaleAmplifys();
    EXPECT_TRUE(player->onAmplify);
    Seconds(1.0f);
    player->WheelScaleNarrows();
    Frame();
    EXPECT_FALSE(player->onAmplify);
    EXPECT_EQ(player->_rigidBody->velocity(), glm::vec3(0.0f));

    player->WheelScaleAmplifys();
    Seconds(2.1f);
    player->WheelScaleNarrows();
    Frame();
    EXPECT_NEAR(player->_rigidBody->velocity().y, 4.0f, 1e-4f);
    EXPECT_NEAR(player->_rigidBody->velocity().z, 4.0f, 1e-4f);
    EXPECT_EQ(player->_wheelState, WheelState::MIN);
}

}  // namespace
}  // namespace game::test
