// The game comes up through its start scene: the preload window loads the UI packages,
// brings the race scene in under the wait pane and gives way to the race window a second
// after the race controller has started, its bar showing how far start-up has come; the
// first start is remembered; pause, resume and the keys reach the game as they should.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/GTextField.h"
#include "game/framework/CharModel.h"
#include "game/framework/Core.h"
#include "game/framework/Message.h"
#include "game/framework/startup/FGUIInit.h"
#include "game/framework/startup/GameInit.h"
#include "game/framework/startup/PreloadWindow.h"
#include "game/framework/startup/UITool.h"
#include "game/race/GameControl.h"
#include "game/rewards/OffLineCoinTool.h"
#include "game/ui/generated/UIPreloadFrame.h"
#include "tests/game/framework/startup/StartUpFixture.h"

namespace game::test {
namespace {

// Drives whole game sessions frame by frame on simulated time, then checks the recorded trace, the
// singletons and the stored preferences. Where a test reads the trace, its TraceEvents is declared
// before the Session, so it already listens while the session is built and is destroyed after it.
// Some tests run through start-up with RunStartUp and look at the outcome; others step frames
// themselves to see the states in between. Listeners added straight to engine::Trace hold
// references to locals and have to be removed before those go out of scope.
std::string ActiveScene() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : "";
}

TEST(StartUpFlowTest, ThePreloadWindowBringsTheRaceSceneAndGivesWayASecondAfterTheRaceStarts) {
    TraceEvents trace;
    session::Session game(StartUpGame());
    ASSERT_EQ(game.problem(), "");
    EXPECT_EQ(ActiveScene(), "Preload");
    bool waitedWhileLoading = false;
    bool waitLeftWithTheScene = false;
    // The race controller's THIRD_INITILIZED (the ad layer sends one too when it starts).
    double started = -1.0;
    // TraceEvents keeps just text and time, so this second listener samples the wait pane and the
    // race controller at the very moment a message is traced. waitedWhileLoading is overwritten by
    // each scene message, so the value checked below is the one seen at the last of them,
    // LB_SCENE_COMPLETE.
    const int listener = engine::Trace::AddListener(
        [&](std::string_view, const engine::TraceFields& f) {
            const std::string type = f.value("type", "");
            if (type == "LB_SCENE_PROGRESS" || type == "LB_SCENE_COMPLETE")
                waitedWhileLoading = engine::ui::GRoot::inst().modalWaiting();
            const GameControl* race = GameControl::inst();
            // The message type alone does not tell who sent it, hence the look at
            // controllerStarted(). The test on started keeps the first match, so a later message
            // of the same type cannot move the time from which the one-second wait is measured.
            if (type == "THIRD_INITILIZED" && race && race->controllerStarted() && started < 0.0) {
                waitLeftWithTheScene = !engine::ui::GRoot::inst().modalWaiting();
                started = engine::Time::realtimeSinceStartupAsDouble();
            }
        },
        "msg");
    // Gives up after 10 simulated seconds, the default limit of RunUntil.
    ASSERT_TRUE(RunStartUp(game, trace));
    engine::Trace::RemoveListener(listener);

    // Only() matches by prefix and keeps the order, so this compares the full sequence: an extra
    // window, loading message or warning fails it just as a missing one does. THIRD_INITILIZED
    // matches none of the prefixes and is counted separately.
    EXPECT_EQ(trace.Only({"window", "msg LB_", "msg SHOW_GAME_THEME_EFFECT", "msg PRELOAD_FINISH", "log warn"}),
              (std::vector<std::string>{"window open PRELOAD", "msg SHOW_GAME_THEME_EFFECT", "msg LB_SCENE_PROGRESS",
                                        "msg LB_SCENE_PROGRESS", "msg LB_SCENE_COMPLETE", "window close PRELOAD",
                                        "msg PRELOAD_FINISH", "window open RACING_WHEEL"}));
    EXPECT_EQ(trace.Count("msg THIRD_INITILIZED"), 2) << "the race controller's and the ad layer's";
    // started is still -1 if the listener never matched, and the differences computed from it
    // would mean nothing, so the test stops here in that case.
    ASSERT_GE(started, 0.0);
    EXPECT_LT(started, trace.TimeOf("window close PRELOAD"));
    EXPECT_TRUE(waitedWhileLoading) << "the wait pane is up while the race scene loads";
    EXPECT_TRUE(waitLeftWithTheScene) << "and gone once it is in";
    const double closed = trace.TimeOf("window close PRELOAD");
    EXPECT_GE(closed - started, 1.0 - 1e-6);
    // The wait ends on a frame, not between two, so it may overrun by up to 1/45 s: closing is
    // accepted from 1.0 to about 1.022 s after the start. The 1e-6 absorbs rounding in the
    // subtraction.
    EXPECT_LT(closed - started, 1.0 + 1.0 / 45 + 1e-6) << "a second later, on the frame it is due";

    EXPECT_EQ(ActiveScene(), "Demo0");
    ASSERT_NE(GameControl::inst(), nullptr);
    EXPECT_TRUE(GameControl::inst()->raceReady());
    EXPECT_EQ(game.buildProblem(), "");
    EXPECT_TRUE(UITool::IsLoaded("Preload") && UITool::IsLoaded("Common") && UITool::IsLoaded("Lobby"));
    EXPECT_FALSE(WindowManager::IsOpened(WindowId::PRELOAD));
    // The start-up objects and the timer host outlive the start scene; the trigger does not.
    EXPECT_NE(GameInit::inst(), nullptr);
    EXPECT_NE(FGUIInit::inst(), nullptr);
    EXPECT_NE(Core::inst(), nullptr);
}

TEST(StartUpFlowTest, ATHIRD_INITILIZEDBeforeTheRaceControllerIsUpNeitherClosesThePreloadWindowNorCountsAsTheRace) {
    TraceEvents trace;
    session::Session game(StartUpGame());
    ASSERT_EQ(game.problem(), "");
    // A single frame opens the preload window while GameControl does not exist yet. The two
    // ASSERTs pin that state down, since otherwise the message sent next would not be an early
    // one.
    game.Frame();
    ASSERT_TRUE(WindowManager::IsOpened(WindowId::PRELOAD));
    ASSERT_EQ(GameControl::inst(), nullptr);
    Message::Send(MsgType::THIRD_INITILIZED);  // what the ad layer sends when it starts early
    double raceSaid = -1.0;
    ASSERT_TRUE(RunUntil(game, [&] {
        // The condition is evaluated between frames, so raceSaid can be up to one frame later than
        // the moment the controller started. The check below therefore allows 1/45 s less than a
        // second: a wait of exactly 1.0 s may measure as about 0.978 s here.
        if (raceSaid < 0.0 && GameControl::inst() && GameControl::inst()->controllerStarted()) {
            raceSaid = engine::Time::realtimeSinceStartupAsDouble();
        }
        return trace.Has("window close PRELOAD");
    }));
    EXPECT_GE(trace.TimeOf("window close PRELOAD") - raceSaid, 1.0 - 1.0 / 45 - 1e-6)
        << "a second after the race controller's word, not the early one";
    EXPECT_EQ(game.buildProblem(), "") << "the harness waited for the race too";
}

TEST(StartUpFlowTest, TheBarAndTheTextOfThePreloadWindowShowHowFarStartUpHasCome) {
    TraceEvents trace;
    session::Session game(StartUpGame());
    ASSERT_EQ(game.problem(), "");
    std::vector<float> progress, widths;
    std::string text;
    // Stepped by hand instead of with RunUntil, because a sample is taken after each frame. The 5
    // seconds are compared with the clock itself and stop the loop if the window never closes.
    while (trace.Count("window close PRELOAD") == 0 && engine::Time::realtimeSinceStartupAsDouble() < 5.0) {
        game.Frame();
        auto* window = dynamic_cast<PreloadWindow*>(WindowManager::GetWindow(WindowId::PRELOAD));
        auto* panel = window ? dynamic_cast<UIPreloadFrame*>(window->contentPane()) : nullptr;
        // Frames in which the window, its panel or one of the two children is absent give no
        // sample. A null pointer passes through both casts as null, so this one test covers every
        // step of the chain.
        if (!panel || !panel->barFill || !panel->txtLoading) continue;
        progress.push_back(window->progress());
        widths.push_back(panel->barFill->width());
        text = panel->txtLoading->text();
    }
    // Also guards front() and back() below, which must not be called on an empty vector.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_LT(progress.front(), 0.5f) << "it starts low";
    EXPECT_FLOAT_EQ(progress.back(), 1.0f) << "and is full when the race is there";
    // is_sorted accepts equal neighbours, so the bar may stand still for some frames but may not
    // drop.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << "never going back";
    EXPECT_TRUE(std::is_sorted(widths.begin(), widths.end()));
    // A bar that never moved would pass the sorted check too; the factor of 4 rules that out.
    EXPECT_GT(widths.back(), widths.front() * 4) << "the bar fills";
    EXPECT_EQ(text, "Loading... 100%");
}

TEST(StartUpFlowTest, TheFirstStartIsStoredAndALaterStartOnTheSameDataFindsIt) {
    const fs::path folder = fs::temp_directory_path() / ("startup-first-" + std::to_string(::getpid()));
    // A folder left behind under the same process id would make the first pass look like a later
    // start.
    fs::remove_all(folder);
    std::vector<std::string> attribution;
    // Registered outside the loop so that it spans both sessions and gathers one entry per start;
    // dump() turns the JSON boolean into "true" or "false".
    const int listener = engine::Trace::AddListener(
        [&](std::string_view, const engine::TraceFields& f) {
            if (f.value("op", "") == "ConfigureAttribution") attribution.push_back(f["first_start"].dump());
        },
        "sdk");
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        session::SessionDescription d = StartUpGame();
        // StartUpGame() asks for an in-memory profile, which could not carry anything over to the
        // next pass. The session is destroyed at the end of each pass, and the next one is built
        // on the same folder.
        d.userData = session::UserData::Folder;
        d.userDataDir = folder;
        // The second start is 1000 s later on the clock, so a first-start time taken anew would
        // read kFixedClockStart + 1000 and fail the check below.
        d.clock.start = session::kFixedClockStart + 1000.0 * start;
        session::Session game(std::move(d));
        ASSERT_EQ(game.problem(), "");
        game.Frame();
        const CharModel& profile = CharModel::inst();
        EXPECT_EQ(profile.isFirstAwake(), start == 0);
        EXPECT_EQ(profile.firstAwakeTime(), static_cast<std::uint32_t>(session::kFixedClockStart))
            << "the time of the first start, also on the second";
        EXPECT_EQ(engine::Prefs::GetString(CharModel::kFirstAwakeKey),
                  std::to_string(static_cast<std::uint32_t>(session::kFixedClockStart)));
    }
    engine::Trace::RemoveListener(listener);
    EXPECT_EQ(attribution, (std::vector<std::string>{"true", "false"})) << "the attribution service is told";
    fs::remove_all(folder);
}

TEST(StartUpFlowTest, PauseAndResumeSendApplicationPauseTrueThenFalseAndRecordTheQuitTime) {
    TraceEvents trace;
    session::Session game(StartUpGame());
    ASSERT_TRUE(RunStartUp(game, trace));
    game.engine().QueuePause(true);
    game.Frame();
    // Checked before the resume is queued, so the key can only have been written by the pause or
    // earlier, not by coming back.
    EXPECT_TRUE(engine::Prefs::HasKey(OffLineCoinTool::kQuitAppTimeKey)) << "time away counts from the pause";
    game.engine().QueuePause(false);
    game.Frame();
    // TraceEvents appends the boolean payload to the message name; the prefix without it matches
    // both entries and so checks their order.
    EXPECT_EQ(trace.Only({"msg APPLICATION_PAUSE"}),
              (std::vector<std::string>{"msg APPLICATION_PAUSE true", "msg APPLICATION_PAUSE false"}));
}

TEST(StartUpFlowTest, TheConsoleKeyOnlyLogsThatTheConsoleIsNotThereAndTheBackKeyIsSent) {
    TraceEvents trace;
    session::Session game(StartUpGame());
    ASSERT_TRUE(RunStartUp(game, trace));
    ASSERT_NE(game.input(), nullptr);
    // Everything recorded from this index on is compared without a filter, so any other window,
    // message or log entry caused by the key would show up.
    const std::size_t before = trace.events.size();
    game.input()->KeypadMinus();
    game.Frame();
    // With a second frame, a reaction that comes one frame late still falls into the compared
    // range.
    game.Frame();
    std::vector<std::string> after;
    for (std::size_t i = before; i < trace.events.size(); ++i) after.push_back(trace.events[i].what);
    EXPECT_EQ(after, std::vector<std::string>{"log warn @WindowManager unregister GM_CONSOLE"}) << "and nothing else";
    EXPECT_FALSE(WindowManager::IsOpened(WindowId::GM_CONSOLE));

    game.input()->Back();
    game.Frame();
    // Counted over the whole trace, so this also says that neither start-up nor the minus key sent
    // the message.
    EXPECT_EQ(trace.Count("msg BACK_MENU_CLICK"), 1);
}

}  // namespace
}  // namespace game::test
