// The language window: the language in use is selected and choosing it again does nothing;
// choosing another stores it and runs start-up again from the start scene in that language,
// right to left for Arabic and back to left to right for the next; a race under way, the
// race flow and the bot live through the restart.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FindObjects.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/GList.h"
#include "engine/ui/UIConfig.h"
#include "game/framework/sound/SoundTool.h"
#include "game/framework/Core.h"
#include "game/framework/startup/FGUIInit.h"
#include "game/framework/startup/GameAssets.h"
#include "game/framework/startup/GameInit.h"
#include "game/framework/text/GameText.h"
#include "game/framework/text/LangueModel.h"
#include "game/framework/text/LangueWindow.h"
#include "game/framework/startup/LobbyUtils.h"
#include "game/race/GameControl.h"
#include "game/session/bot/Autoplay.h"
#include "game/session/bot/RaceFlow.h"
#include "tests/game/framework/startup/StartUpFixture.h"

namespace game::test {
namespace {

// Runs whole game sessions and changes the language inside them, by tapping a row of the language
// window or by calling the model and the restart directly. A session is first brought through
// start-up; after the change the same session is stepped on until start-up has run again. What
// happened is read from the stored language key, the timed trace, the texts now in use and the
// singletons. The lasting objects must be the same pointers before and after, while the race is
// built anew.
constexpr int kEnglish = 0;   // rows of the list, in the offered order
constexpr int kGerman = 11;
constexpr int kArabic = 19;

TEST(LangueRestartTest, TheLanguageInUseIsSelectedAndChoosingItAgainRestartsNothing) {
    TraceEvents trace;
    session::Session game(StartUpGame());
    ASSERT_TRUE(RunStartUp(game, trace));
    WindowManager::Open(WindowId::LANGUE);
    // Opening may take some frames, so the session is stepped until the window reports itself
    // open, for at most two seconds.
    ASSERT_TRUE(RunUntil(game, [] { return WindowManager::IsOpened(WindowId::LANGUE); }, 2.0));
    auto* window = dynamic_cast<LangueWindow*>(WindowManager::GetWindow(WindowId::LANGUE));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->selectedIndex, kEnglish);
    auto* list = dynamic_cast<engine::ui::GList*>(window->contentPane()->GetChild("lstLangue"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numItems(), 20);
    EXPECT_EQ(list->selectedIndex(), kEnglish);
    // The item count alone does not show that row objects exist; the next two lines read children
    // 0 and 1, so at least two are required.
    ASSERT_GT(list->numChildren(), 1);
    EXPECT_EQ(list->GetChildAt(0)->asCom()->GetChild("txtLangue")->text(), "English");
    EXPECT_EQ(list->GetChildAt(1)->asCom()->GetChild("txtLangue")->text(), "简体中文");

    // Start-up has already traced scene loads, so only events added after this index may be
    // searched for a restart.
    const std::size_t before = trace.events.size();
    TapLangueRow(game, kEnglish);
    RunFor(game, 1.0);
    EXPECT_TRUE(WindowManager::IsOpened(WindowId::LANGUE)) << "the window stays open";
    EXPECT_FALSE(engine::Prefs::HasKey(LangueModel::kLangueCodeKey)) << "nothing stored";
    for (std::size_t i = before; i < trace.events.size(); ++i)
        EXPECT_EQ(trace.events[i].what.find("SceneManager"), std::string::npos) << trace.events[i].what;
}

TEST(LangueRestartTest, ARowClickSoundsOnTheEffectsChannelUnlessEffectsAreMuted) {
    TraceEvents trace;
    std::vector<std::string> sounds;
    // The listener notes the clip of every audio event, whatever the operation, so an unwanted
    // sound of any kind would show in the list.
    const int listener = engine::Trace::AddListener(
        [&](std::string_view, const engine::TraceFields& f) { sounds.push_back(f.value("clip", "")); }, "audio");
    session::Session game(StartUpGame());
    ASSERT_TRUE(RunStartUp(game, trace));
    // Drops whatever start-up itself played, leaving only the sounds of the taps.
    sounds.clear();
    // English is already in use, so the tap sounds without a restart and the same session can
    // serve all three taps.
    TapLangueRow(game, kEnglish);
    EXPECT_EQ(sounds, std::vector<std::string>{"Sound/button_click"});
    SoundTool::inst().SetSfxMute(true);
    TapLangueRow(game, kEnglish);
    EXPECT_EQ(sounds.size(), 1u) << "muted effects: no click";
    SoundTool::inst().SetSfxMute(false);
    TapLangueRow(game, kEnglish);
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_TRUE(SoundTool::inst().HasSound(GameAssets::inst().coinMoveSoundId)) << "the coin sound is loaded";
    EXPECT_EQ(GameAssets::inst().coinMoveSoundId, SoundTool::SoundId("Zentorb/Sound/coin"));
    // The listener writes into the local vector, so it must be removed before that vector goes out
    // of scope.
    engine::Trace::RemoveListener(listener);
}

TEST(LangueRestartTest, ArabicIsStoredAndRunsRightToLeftAfterTheRestartTheNextLanguageLeftToRight) {
    TraceEvents trace;
    session::Session game(StartUpGame());
    ASSERT_TRUE(RunStartUp(game, trace));
    EXPECT_EQ(engine::ui::UIConfig::textDirection, engine::ui::TextDirection::LeftToRight);
    EXPECT_EQ(GameText::AI_NAME(1), "Ava");

    struct Case {
        int row;
        const char* code;
        engine::ui::TextDirection direction;
        const char* opponentName;
    };
    // The order of the rows counts: German comes after Arabic to show that the direction is turned
    // back, not merely left at its starting value.
    const Case cases[] = {
        {kArabic, "ar", engine::ui::TextDirection::RightToLeft, "سامي"},
        {kGerman, "de", engine::ui::TextDirection::LeftToRight, "Lukas"},
    };
    // Taken before the first restart, so that the pointers compared in each round are those of the
    // original objects.
    GameInit* const startUp = GameInit::inst();
    FGUIInit* const uiSetUp = FGUIInit::inst();
    Core* const core = Core::inst();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The first start-up left the same lines in the trace; only those later than this moment
        // prove that it ran again.
        const double chosenAt = engine::Time::realtimeSinceStartupAsDouble();
        TapLangueRow(game, c.row);
        EXPECT_EQ(engine::Prefs::GetString(LangueModel::kLangueCodeKey), c.code) << "stored at once";
        EXPECT_FALSE(WindowManager::IsOpened(WindowId::LANGUE)) << "every window goes";
        ASSERT_TRUE(RunStartUp(game, trace)) << "start-up runs again";
        EXPECT_GT(trace.TimeOf("log info SceneManager: scene \"Preload\" loaded", chosenAt), chosenAt);
        EXPECT_GT(trace.TimeOf("window open PRELOAD", chosenAt), chosenAt);
        EXPECT_GT(trace.TimeOf("msg THIRD_INITILIZED", chosenAt), chosenAt) << "with a new race";
        EXPECT_EQ(engine::ui::UIConfig::textDirection, c.direction);
        EXPECT_EQ(GameText::AI_NAME(1), c.opponentName) << "the texts of the new language";
        EXPECT_EQ(game.buildProblem(), "");
        ASSERT_NE(GameControl::inst(), nullptr);
        EXPECT_TRUE(GameControl::inst()->raceReady());
        // The start scene's second copies of the lasting objects removed themselves.
        EXPECT_EQ(GameInit::inst(), startUp);
        EXPECT_EQ(FGUIInit::inst(), uiSetUp);
        EXPECT_EQ(Core::inst(), core);
        // An equal singleton pointer does not rule out a second object beside it, so the objects
        // are counted too.
        EXPECT_EQ(engine::FindObjectsOfType<GameInit>().size(), 1u);
        EXPECT_EQ(engine::FindObjectsOfType<FGUIInit>().size(), 1u);
        EXPECT_EQ(engine::FindObjectsOfType<Core>().size(), 1u);
        // The pointer difference is the row's index, so Arabic expects 1 + 0 + 1 = 2 and German 3.
        // It works only because c is a reference into the array; a copy would break it.
        EXPECT_EQ(trace.Count("msg PRELOAD_FINISH"), 1 + static_cast<int>(&c - cases) + 1) << "one preload each time";

        // Restarting closed the window, so it is opened again to see the new selection, and it is
        // still open when the next row is tapped.
        WindowManager::Open(WindowId::LANGUE);
        ASSERT_TRUE(RunUntil(game, [] { return WindowManager::IsOpened(WindowId::LANGUE); }, 2.0));
        auto* window = dynamic_cast<LangueWindow*>(WindowManager::GetWindow(WindowId::LANGUE));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->selectedIndex, c.row);
    }
}

TEST(LangueRestartTest, ARaceUnderWayTheRaceFlowAndTheBotLiveThroughARestart) {
    session::SessionDescription d = StartUpGame();
    d.raceFlow = bot::RaceFlow::Settings{};
    d.autoplay = bot::AutoplayPolicy::Smart;
    // A short track lets a whole race finish within the time limit below.
    d.track = "Straight30,Straight30,End";
    d.raceWanted = true;
    TraceEvents trace;
    session::Session game(std::move(d));
    ASSERT_EQ(game.problem(), "");
    bot::RaceFlow& flow = *game.flow();
    // The flow and the bot act before the frame, on the same clock reading, so that the frame sees
    // their input. The bot is looked up anew each time because it may be null.
    auto frame = [&] {
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        flow.BeforeFrame(now);
        if (game.autoplay()) game.autoplay()->BeforeFrame(now);
        game.Frame();
    };
    auto runUntil = [&](const std::function<bool()>& done, double seconds) {
        const double end = engine::Time::realtimeSinceStartupAsDouble() + seconds;
        while (!done() && engine::Time::realtimeSinceStartupAsDouble() < end) frame();
        // Asked once more after the loop, so a condition met by the very last frame still counts.
        return done();
    };
    ASSERT_TRUE(runUntil([&] { return flow.racing(); }, 10.0));
    // The condition is never true, so this simply runs two seconds, and its false result is
    // ignored.
    runUntil([] { return false; }, 2.0);  // well into the race
    ASSERT_TRUE(flow.racing());

    // The language is changed before the restart, so that start-up finds the new one when it loads
    // its texts.
    LangueModel::inst().ChangeLangue("fr");
    LobbyUtils::RestartGame();
    // Waiting for the controller to vanish shows that the old race was really torn down, so the
    // race finished later belongs to the new start.
    ASSERT_TRUE(runUntil([&] { return GameControl::inst() == nullptr; }, 2.0)) << "the race scene goes";
    ASSERT_TRUE(runUntil([&] { return flow.racesFinished() >= 1; }, 120.0)) << "a race is run to its end";
    // Two starts give two messages from the race controllers, and the ad layer adds one: 2 + 1 =
    // 3.
    EXPECT_EQ(trace.Count("msg THIRD_INITILIZED"), 3) << "the race controller at each start, the ad layer once";
    EXPECT_EQ(game.buildProblem(), "");
    EXPECT_EQ(GameText::AI_NAME(1), "Lucas");
}

}  // namespace
}  // namespace game::test
