// Start-up on bad data reaches the race all the same: a UI package, language file or sound
// that is missing or malformed is logged with its path and the problem, a text without a
// translation shows its source text, and nothing waits for ever on the preload window.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UIConfig.h"
#include "game/framework/startup/UITool.h"
#include "game/framework/text/GameText.h"
#include "game/framework/text/LangueModel.h"
#include "game/race/GameControl.h"
#include "tests/game/framework/startup/StartUpFixture.h"

namespace game::test {
namespace {

// Whether a line at `level` holds every one of `parts`.
bool Logged(const engine::LogCapture& log, engine::LogLevel level, const std::vector<std::string>& parts) {
    for (const auto& e : log.entries()) {
        if (e.level != level) continue;
        // Starts anew for each entry: all parts must stand in the same line, and parts spread over
        // several lines do not count. An empty list of parts would match the first entry at the
        // level.
        bool all = true;
        for (const std::string& p : parts) all = all && e.text.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

// One way of spoiling the data, with the log lines it must cause. The listed lines have to appear,
// but further ones do not fail the test.
struct BadData {
    const char* what;
    // Changes the row's own copy of the data and runs before the session is made, so start-up
    // meets the damage from its first load.
    std::function<void(DataCopy&)> spoil;
    std::vector<std::vector<std::string>> errors;    // each: the parts of one error line
    std::vector<std::vector<std::string>> warnings;  // each: the parts of one warning line
    const char* opponentName;                        // the first opponent's name text
};

TEST(StartUpBadDataTest, BrokenPackagesLanguageFilesAndSoundsAreLoggedByPathAndTheRaceIsReached) {
    // The opponent's name comes from the code-text file, so only the rows that damage that file
    // expect the source text "name1"; losing the UI-text file still gives "Ava".
    const BadData cases[] = {
        {"a missing UI package",
         [](DataCopy& data) { data.Remove("UI/Common.json"); },
         {{"UIPackage: cannot load the package \"UI/Common\""}, {"@UITool", "\"Common\"", "UI/Common"}},
         {{"Failed to load resource   UI/Common"}},
         "Ava"},
        {"a malformed UI package",
         [](DataCopy& data) { data.Write("UI/Lobby.json", "{\"id\": \"lby0\", \"name\": \"Lobby\", \"items\": ["); },
         {{"UI/Lobby.json", "parse error"}, {"@UITool", "\"Lobby\""}},
         {},
         "Ava"},
        {"the start-up window's own package missing",
         [](DataCopy& data) { data.Remove("UI/Preload.json"); },
         {{"UIPackage: cannot load the package \"UI/Preload\""}},
         {},
         "Ava"},
        {"a missing code-text file",
         [](DataCopy& data) { data.Remove("Langue/en_US_code.xml"); },
         {{"un find langue code text @en_US"}},
         {{"Failed to load resource   Langue/en_US_code"}},
         "name1"},
        {"a malformed code-text file",
         [](DataCopy& data) { data.Write("Langue/en_US_code.xml", "<langue><text original=\"Player\">You</text"); },
         {{"Langue/en_US_code"}},
         {},
         "name1"},
        {"a missing UI-text file",
         [](DataCopy& data) { data.Remove("Langue/en_US_ui.xml"); },
         {{"un find langue ui text @en_US"}},
         {{"Failed to load resource   Langue/en_US_ui"}},
         "Ava"},
        {"a missing button sound",
         [](DataCopy& data) { data.Remove("Sound/button_click.wav"); },
         {},
         {{"Failed to load resource   Sound/button_click"}},
         "Ava"},
    };
    for (const BadData& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the session and so destroyed after it: the copied data stays in place
        // for as long as the game may read it. Each row gets a new copy, so damage does not add
        // up.
        DataCopy data;
        c.spoil(data);
        session::SessionDescription d = StartUpGame();
        d.dataRoot = data.root();
        d.raceWanted = true;
        // Capturing starts before the session is made, so lines logged while it is being set up
        // are caught as well.
        engine::LogCapture log;
        TraceEvents trace;
        session::Session game(std::move(d));
        ASSERT_EQ(game.problem(), "");
        ASSERT_TRUE(RunStartUp(game, trace)) << "the preload window gives way";
        EXPECT_EQ(game.buildProblem(), "");
        ASSERT_NE(GameControl::inst(), nullptr);
        EXPECT_TRUE(GameControl::inst()->raceReady()) << "the race is built";
        // A failed package must not leave the modal wait on, which would hold up the player
        // although the race is there.
        EXPECT_FALSE(engine::ui::GRoot::inst().modalWaiting());
        for (const auto& parts : c.errors) EXPECT_TRUE(Logged(log, engine::LogLevel::Error, parts)) << parts.front();
        for (const auto& parts : c.warnings) EXPECT_TRUE(Logged(log, engine::LogLevel::Warn, parts)) << parts.front();
        EXPECT_EQ(GameText::AI_NAME(1), c.opponentName);
    }
}

TEST(StartUpBadDataTest, AStoredLanguageThatIsNotOfferedShowsTheSourceTextsAndTheRaceIsReached) {
    // The process id keeps test runs at the same time out of each other's folder, and the removal
    // below clears leftovers of an earlier run with the same id.
    const fs::path folder = fs::temp_directory_path() / ("startup-xx-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    session::SessionDescription d = StartUpGame();
    // Settings are kept in a folder here because the second session must find what the first one
    // stored.
    d.userData = session::UserData::Folder;
    d.userDataDir = folder;
    {
        // This session only stores the language: it loads no start scenes and ends with the block,
        // before the real one is made. It works on a copy because the description is needed again
        // below.
        session::SessionDescription before = d;
        before.startScenes = session::StartScenes::None;
        session::Session stored(std::move(before));
        engine::Prefs::SetString(LangueModel::kLangueCodeKey, "xx");
    }
    engine::LogCapture log;
    TraceEvents trace;
    session::Session game(std::move(d));
    ASSERT_EQ(game.problem(), "");
    ASSERT_TRUE(RunStartUp(game, trace));
    EXPECT_EQ(LangueModel::inst().langueCode(), "xx");
    // The error names the stored code as it is, and the code stays "xx" and is not replaced by an
    // offered language; the names then fall back to their source texts, such as "name3".
    EXPECT_TRUE(Logged(log, engine::LogLevel::Error, {"un find langue code text @xx"}));
    EXPECT_EQ(GameText::AI_NAME(3), "name3");
    EXPECT_EQ(LangueModel::inst().IndexOfLangue(), -1) << "the language window then selects nothing";
    fs::remove_all(folder);
}

TEST(StartUpBadDataTest, ARaceSceneWithoutARaceControllerKeepsThePreloadWindowUp) {
    DataCopy data;
    // The scene is valid and loads, but holds nothing that could report a finished race, unlike
    // the unreadable scene in the next test.
    data.Write("scenes/Demo0.json", "{\"objects\": [{\"name\": \"Empty\"}]}");
    session::SessionDescription d = StartUpGame();
    d.dataRoot = data.root();
    TraceEvents trace;
    session::Session game(std::move(d));
    ASSERT_EQ(game.problem(), "");
    // A fixed time is run because the expected result is that nothing more happens; waiting for
    // start-up to finish would only run into its limit.
    RunFor(game, 5.0);
    EXPECT_TRUE(trace.Has("log info SceneManager: scene \"Demo0\" loaded"));
    EXPECT_TRUE(WindowManager::IsOpened(WindowId::PRELOAD)) << "it waits for the race";
    EXPECT_FALSE(trace.Has("msg PRELOAD_FINISH"));
    EXPECT_FALSE(engine::ui::GRoot::inst().modalWaiting());
    // With no controller to report, the check of the race never takes place, so no verdict is
    // reached either way.
    EXPECT_FALSE(game.raceChecked());
}

TEST(StartUpBadDataTest, ARaceSceneThatCannotBeReadFailsTheRunNamingIt) {
    DataCopy data;
    // The text breaks off inside the array, so the scene file exists but cannot be parsed.
    data.Write("scenes/Demo0.json", "{\"objects\": [");
    session::SessionDescription d = StartUpGame();
    d.dataRoot = data.root();
    d.raceWanted = true;
    session::Session game(std::move(d));
    ASSERT_EQ(game.problem(), "");
    // Unlike a scene that merely lacks a controller, a failed load does settle the check, so the
    // run ends with a problem and does not wait.
    ASSERT_TRUE(RunUntil(game, [&] { return game.raceChecked(); }, 5.0));
    // The message names the scene by its path without the extension, and only that part is
    // compared, so the wording around it may change.
    EXPECT_NE(game.buildProblem().find("cannot load the scene 'scenes/Demo0'"), std::string::npos) << game.buildProblem();
    EXPECT_FALSE(engine::ui::GRoot::inst().modalWaiting()) << "nobody is kept waiting";
}

}  // namespace
}  // namespace game::test
