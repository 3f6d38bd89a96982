// A start signal asked for while the race is still being built reaches that race: before
// the race scene's first frame, and between a finished race and the next one, which the
// finish window builds when the player takes its plain option.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/ScriptedInput.h"
#include "game/session/Session.h"
#include "game/framework/WindowManager.h"
#include "game/session/bot/FinishWindowHand.h"
#include "game/session/bot/RaceFlow.h"

namespace bot {
namespace {

// The shipped race scene on a short track, on the harness's fixed clock and frame.
session::SessionDescription ShortRace() {
    session::SessionDescription d;
    d.clock = {.simulated = true, .start = session::kFixedClockStart};
    d.userData = session::UserData::InMemory;
    d.raceFlow = RaceFlow::Settings{.rebuildDelay = 0.5};
    d.track = "Straight30,End";
    d.raceWanted = true;
    return d;
}

// Every start signal sent, with its grade and the simulated time it went out at.
class StartSignals {
public:
    StartSignals() {
        id_ = engine::Trace::AddListener(
            [this](std::string_view, const engine::TraceFields& fields) {
                if (fields.value("type", "") == "RACING_WHEEL_GAME_START") {
                    grades.push_back(fields.value("payload", -1));
                    times.push_back(engine::Time::realtimeSinceStartupAsDouble());
                }
            },
            "msg");
    }
    ~StartSignals() { engine::Trace::RemoveListener(id_); }
    StartSignals(const StartSignals&) = delete;
    StartSignals& operator=(const StartSignals&) = delete;

    std::vector<int> grades;
    std::vector<double> times;

private:
    int id_ = 0;
};

TEST(RaceFlowStartTest, AStartBeforeTheRaceSceneBuildsItsRaceIsHeldAndSentOnceTheRaceWaits) {
    session::Session game(ShortRace());
    ASSERT_EQ(game.problem(), "");
    RaceFlow& flow = *game.flow();
    StartSignals starts;
    flow.RequestStart(0);
    flow.BeforeFrame(0.0);
    EXPECT_TRUE(flow.startHeld());
    EXPECT_TRUE(starts.grades.empty()) << "sent to a race controller that is not listening yet";
    // Start-up brings the race scene over its first frames: the start waits all along.
    for (int f = 0; f < 450 && !game.raceChecked(); ++f) {
        game.Frame();
        if (game.raceChecked()) break;
        flow.BeforeFrame(engine::Time::realtimeSinceStartupAsDouble());
        EXPECT_TRUE(flow.startHeld());
    }
    ASSERT_TRUE(game.raceChecked());
    EXPECT_TRUE(starts.grades.empty()) << "sent before the race was built";
    ASSERT_EQ(game.buildProblem(), "");
    EXPECT_TRUE(flow.waitingForStart());
    flow.BeforeFrame(engine::Time::realtimeSinceStartupAsDouble());
    EXPECT_EQ(starts.grades, std::vector<int>{0});
    EXPECT_FALSE(flow.startHeld());
    game.Frame();
    EXPECT_TRUE(flow.racing());
}

TEST(RaceFlowStartTest, AStartBetweenAFinishedRaceAndTheNextOneStartsTheNextRace) {
    session::Session game(ShortRace());
    ASSERT_EQ(game.problem(), "");
    RaceFlow& flow = *game.flow();
    StartSignals starts;
    FinishWindowHand hand(AdsChoice::Skip);
    for (int f = 0; f < 450 && !game.raceChecked(); ++f) game.Frame();
    ASSERT_EQ(game.buildProblem(), "");
    flow.RequestStart(1);  // a built race that waits: sent at once
    ASSERT_EQ(starts.grades, std::vector<int>{1});
    game.input()->Press();  // a big wheel all race
    double endedAt = -1.0, closedAt = -1.0;
    for (int f = 0; f < 45 * 120 && starts.grades.size() < 2; ++f) {
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        flow.BeforeFrame(now);
        if (flow.racesFinished() == 1 && endedAt < 0.0) {
            endedAt = now;
            game.input()->Release();
            flow.RequestStart(2);
            EXPECT_TRUE(flow.startHeld()) << "the finished race is not started again";
            EXPECT_TRUE(flow.resultOpen()) << "the finish window has the result";
        }
        if (endedAt >= 0.0) {
            const bool open = game::WindowManager::GetWindow(game::WindowId::FINISH) != nullptr;
            if (!open && closedAt < 0.0) closedAt = now;
            hand.BeforeFrame(now, *game.input());
        }
        game.Frame();
    }
    ASSERT_GE(endedAt, 0.0) << "the first race did not end";
    ASSERT_EQ(starts.grades, (std::vector<int>{1, 2}));
    ASSERT_GE(closedAt, 0.0) << "the finish window did not close";
    EXPECT_GE(starts.times[1], closedAt - 1e-6) << "sent while the finish window was open";
    game.Frame();
    EXPECT_TRUE(flow.racing()) << "the rebuilt race runs";
    EXPECT_EQ(flow.racesFinished(), 1);
}

}  // namespace
}  // namespace bot
