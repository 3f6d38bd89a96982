// The harness bot in a real headless race of the shipped data: what each plain policy does
// with the finger from the start on. The start grows the wheel; `none` lifts the start tap's
// finger in the race's first frame and the wheel rolls small to the end, `hold` keeps it big.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Trace.h"
#include "game/session/bot/Autoplay.h"
#include "game/session/HeadlessGame.h"
#include "game/session/Session.h"
#include "game/session/bot/RaceFlow.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/race/GameControl.h"
#include "game/wheels/WheelPlayer.h"

namespace bot {
namespace {

TEST(AutoplayTest, NoneLiftsTheStartTapOnceAndHoldKeepsTheWheelBig) {
    const struct {
        AutoplayPolicy policy;
        game::WheelState state;  // every racing frame from the second on
        bool smallCollider;      // the collider at its smallest one second in
    } cases[] = {
        {AutoplayPolicy::None, game::WheelState::MIN, true},
        {AutoplayPolicy::Hold, game::WheelState::MAX, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(AutoplayPolicyName(c.policy)));
        session::HeadlessGame game(ROLL_DATA_DIR, 3);
        ASSERT_EQ(game.problem(), "");
        RaceFlow flow({.rebuildDelay = 1.0});
        Autoplay player(c.policy, 3, game.input(), flow);
        int racingFrames = 0;
        int wrongState = 0;
        int presses = 0;
        bool wasHolding = false;
        float radiusAtOneSecond = -1.0f;
        for (int f = 0; f < 45 * 40 && flow.racesFinished() == 0; ++f) {
            const double now = engine::Time::realtimeSinceStartupAsDouble();
            flow.BeforeFrame(now);
            player.BeforeFrame(now);
            const bool racing = flow.racing();
            game.Frame();
            if (player.holding() && !wasHolding) ++presses;
            wasHolding = player.holding();
            if (!racing) continue;
            const game::WheelPlayer* wheel = game.control()._wheel;
            ASSERT_NE(wheel, nullptr);
            ++racingFrames;
            if (racingFrames >= 2 && !wheel->onendLine && wheel->_wheelState != c.state) ++wrongState;
            if (racingFrames == 45) radiusAtOneSecond = wheel->_collider->radius;
        }
        ASSERT_EQ(flow.racesFinished(), 1) << "the race ends";
        EXPECT_EQ(wrongState, 0) << "of " << racingFrames << " racing frames";
        const game::WheelPlayer* wheel = game.control()._wheel;
        EXPECT_EQ(radiusAtOneSecond <= wheel->colliderMin + 0.01f, c.smallCollider) << radiusAtOneSecond;
        // none's press and release land in one frame, so the finger is never seen down after it.
        EXPECT_EQ(presses, c.policy == AutoplayPolicy::Hold ? 1 : 0);
    }
}

// The grades of every start signal sent while it lives.
class StartGrades {
public:
    StartGrades() {
        id_ = engine::Trace::AddListener(
            [this](std::string_view, const engine::TraceFields& fields) {
                if (fields.value("type", "") == "RACING_WHEEL_GAME_START") grades.push_back(fields.value("payload", -1));
            },
            "msg");
    }
    ~StartGrades() { engine::Trace::RemoveListener(id_); }
    StartGrades(const StartGrades&) = delete;
    StartGrades& operator=(const StartGrades&) = delete;
    std::vector<int> grades;

private:
    int id_ = 0;
};

TEST(AutoplayTest, EachPolicyStartsWithATapOnTheRaceWindowsGauge) {
    // none, hold and random tap as soon as the gauge is armed, with the needle still far
    // left; smart waits for the perfect zone.
    const struct {
        AutoplayPolicy policy;
        int grade;
    } cases[] = {
        {AutoplayPolicy::None, 2}, {AutoplayPolicy::Hold, 2}, {AutoplayPolicy::Random, 2}, {AutoplayPolicy::Smart, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(AutoplayPolicyName(c.policy)));
        session::HeadlessGame game(ROLL_DATA_DIR, 5);
        ASSERT_EQ(game.problem(), "");
        StartGrades starts;
        RaceFlow flow({.rebuildDelay = 1.0});
        Autoplay player(c.policy, 5, game.input(), flow);
        for (int f = 0; f < 45 * 5 && starts.grades.empty(); ++f) {
            const double now = engine::Time::realtimeSinceStartupAsDouble();
            flow.BeforeFrame(now);
            player.BeforeFrame(now);
            game.Frame();
        }
        EXPECT_EQ(starts.grades, std::vector<int>{c.grade});
        EXPECT_TRUE(flow.racing());
    }
}

TEST(AutoplayTest, WithoutARaceWindowNoBotStartsTheRace) {
    session::SessionDescription d;
    d.clock = {.simulated = true, .start = session::kFixedClockStart};
    d.userData = session::UserData::InMemory;
    d.startScenes = session::StartScenes::Named;
    d.scene = "Demo0";
    d.autoplay = AutoplayPolicy::Smart;
    d.raceWanted = true;
    session::Session game(d);
    ASSERT_EQ(game.problem(), "");
    StartGrades starts;
    for (int f = 0; f < 45 * 5; ++f) {
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        game.flow()->BeforeFrame(now);
        game.autoplay()->BeforeFrame(now);
        game.Frame();
    }
    EXPECT_TRUE(game.flow()->waitingForStart()) << "the race is built and waits";
    EXPECT_TRUE(starts.grades.empty()) << "only a script's start step starts it";
}

}  // namespace
}  // namespace bot
