// Script steps that act on UI objects: a tap goes through the pointer as a finger's would,
// a click is dispatched on the object itself; a path that names nothing on screen fails the
// run with the file, the step and what is missing.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/UIFrameDriver.h"
#include "game/framework/Message.h"
#include "game/framework/WindowManager.h"
#include "game/framework/sound/SoundTool.h"
#include "game/session/ScriptRunner.h"
#include "game/session/bot/RaceFlow.h"
#include "game/ui/generated/UIBtnSetting.h"
#include "tests/game/settings/SettingsFixture.h"

namespace session {
namespace {

using game::WindowId;
using game::WindowManager;

// Turns short step texts into ScriptSteps, hands them to a ScriptRunner and alternates its
// BeforeFrame with engine frames, so a step acts on the live settings UI as it would in a run. The
// outcome is the runner's failure text, empty when all went well, together with what changed in
// the windows or the sound. Paths are checked at two moments: against the UI packages when the
// runner is built, and against the objects on screen when the step is played.
class ScriptUiStepsTest : public game::test::SettingsTest {
protected:
    void SetUp() override {
        // The base goes first, because the lines below need the engine it holds.
        SettingsTest::SetUp();
        // The UI is driven as in a run: the engine's pointer reaches it through the driver.
        engine::GameObject::Create("UI")->AddComponent<engine::ui::UIFrameDriver>();
        engine_->Frame(kFrame);  // the driver fits the root to the device screen
    }
    // Runs `steps` (with the UI driven by the engine frame) for `seconds`; the failure, if any.
    std::string Run(std::vector<std::string> texts, double seconds = 0.5) {
        // Each text becomes a one-step script of its own, so a test gets its steps through the
        // real reader and not by filling in fields.
        std::vector<ScriptStep> steps;
        for (const std::string& text : texts) {
            // Tests of this file run side by side in separate processes: one file each.
            const std::string file = ::testing::TempDir() + "ui_step_" + std::to_string(::getpid()) + ".json";
            // The temporary stream closes at the end of this statement, so the file is complete
            // before it is read. The next text overwrites it.
            std::ofstream(file) << "[" << text << "]";
            std::string error;
            auto read = ReadScript(file, error);
            // The prefix keeps a text that could not be read apart from a step that failed while
            // running.
            if (!read) return "unreadable: " + error;
            steps.push_back((*read)[0]);
        }
        bot::RaceFlow flow({});
        // "ui.json" is only the name used in failure texts; the steps are already read.
        ScriptRunner runner(std::move(steps), "ui.json", *engine_, *input_, flow);
        double now = 0;
        // Time starts at 0 for each call. The failure is tested before the first frame too, since
        // building the runner can already set it.
        for (; now < seconds && runner.failure().empty(); now += kFrame) {
            // Comes ahead of the engine frame, so that frame works on what the step has just done.
            runner.BeforeFrame(now);
            engine_->Frame(kFrame);
        }
        return runner.failure();
    }
    void TearDown() override {
        // The result is ignored, because a test that never called Run has no such file.
        std::remove((::testing::TempDir() + "ui_step_" + std::to_string(::getpid()) + ".json").c_str());
        SettingsTest::TearDown();
    }
    void OpenSettings() {
        WindowManager::Open(WindowId::SETTING);
        // Gives the window 25 frames to finish opening before the check.
        for (int i = 0; i < 25; ++i) engine_->Frame(kFrame);
        ASSERT_TRUE(WindowManager::IsOpened(WindowId::SETTING));
    }
};

TEST_F(ScriptUiStepsTest, TapsAndClicksReachTheNamedObject) {
    for (const char* verb : {"tap", "click"}) {
        SCOPED_TRACE(verb);
        // The pass before ended by closing the window, so each verb opens it again.
        OpenSettings();
        // The second verb starts from whatever the first one left, so the checks look for a change
        // of both flags and not for fixed values.
        const bool sfx = game::SoundTool::inst().sfxMute(), music = game::SoundTool::inst().musicMute();
        EXPECT_EQ(Run({std::string(R"({"do": ")") + verb + R"(", "target": "SettingWindow/frmBtn/barSound"})"}), "");
        EXPECT_NE(game::SoundTool::inst().sfxMute(), sfx);
        EXPECT_NE(game::SoundTool::inst().musicMute(), music);
        // Runs twice as long as the default, to leave time for the window to close.
        EXPECT_EQ(Run({std::string(R"({"do": ")") + verb + R"(", "target": "SettingWindow/frmBtn/bg/btnClose"})"}, 1.0),
                  "");
        EXPECT_FALSE(WindowManager::IsOpened(WindowId::SETTING));
    }
}

TEST_F(ScriptUiStepsTest, AnObjectOnTheRootIsFoundByItsName) {
    ASSERT_NE(engine::ui::UIPackage::AddPackage("UI/Lobby"), nullptr);
    std::unique_ptr<game::UIBtnSetting> button = game::UIBtnSetting::CreateInstance();
    ASSERT_NE(button, nullptr);
    // The path is matched against this name, so it must equal the target below.
    button->name = "BtnSetting";
    button->onClick.Add([] { WindowManager::Open(WindowId::SETTING); });
    // The root takes ownership; `button` is empty from here on.
    engine::ui::GRoot::inst().AddChild(std::move(button));
    EXPECT_EQ(Run({R"({"do": "tap", "target": "BtnSetting"})"}), "");
    EXPECT_TRUE(WindowManager::IsOpened(WindowId::SETTING));
}

TEST_F(ScriptUiStepsTest, ATargetNotOnScreenFailsTheRunNamingTheStep) {
    struct Case {
        const char* step;
        const char* failure;
    };
    // "FinishFrane/noAdBtn" does exist in the UI packages, as the last test shows, so the runner
    // accepts it when built and the failure comes only when the step finds nothing on screen.
    const Case cases[] = {
        {R"({"do": "tap", "target": "FinishFrane/noAdBtn"})",
         R"(ui.json: step 1 {"do":"tap","target":"FinishFrane/noAdBtn"}: no UI object there: no open window shows )"
         R"("FinishFrane" and the UI root has no "FinishFrane")"},
        {R"({"do": "click", "target": "SettingWindow/frmBtn/barSound"})", nullptr},  // on screen: found
    };
    OpenSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const std::string failure = Run({c.step});
        if (c.failure) {
            EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
        } else {
            EXPECT_EQ(failure, "");
        }
    }
    WindowManager::Close(WindowId::SETTING);
    for (int i = 0; i < 25; ++i) engine_->Frame(kFrame);
    // The same path was found while the window was open, so its failure now comes from the closing
    // and not from the path.
    EXPECT_NE(Run({R"({"do": "click", "target": "SettingWindow/frmBtn/barSound"})"}).find("no open window shows"),
              std::string::npos)
        << "a closed window is not found";
}

TEST_F(ScriptUiStepsTest, ATargetTheUiPackagesDoNotHaveFailsBeforeTheFirstFrame) {
    struct Case {
        const char* target;
        const char* problem;  // null: the packages have it
    };
    const Case cases[] = {
        {"SettingWindow/frmBtn/barSound", nullptr},
        {"SettingWindow/frmBtn/bg/btnClose", nullptr},  // through two nested components
        {"BtnSetting", nullptr},
        {"FinishFrane/noAdBtn", nullptr},
        {"SettingWindw/frmBtn", R"(no component of the UI packages is called "SettingWindw")"},
        {"SettingWindow/frmBtn/barSond", R"(the UI packages' "SettingWindow/frmBtn" has no child "barSond")"},
        {"SettingWindow/frmBtn/txtUuid/deeper",
         R"(the UI packages' "SettingWindow/frmBtn/txtUuid" is no component, so it has no child "deeper")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ScriptStep step;
        // Built by hand, without the reader, so the text that failures quote has to be filled in
        // as well.
        step.op = ScriptStep::Op::Click;
        step.text = std::string(R"({"do":"click","target":")") + c.target + R"("})";
        std::string_view rest = c.target;
        // Cuts the target at each slash. For "SettingWindow/frmBtn" the first slash is at 13, so
        // 14 characters are dropped and "frmBtn" is left. With no slash found, substr takes all
        // that remains and the break below is the only way out.
        for (auto slash = rest.find('/');; slash = rest.find('/')) {
            step.target.emplace_back(rest.substr(0, slash));
            if (slash == std::string_view::npos) break;
            rest.remove_prefix(slash + 1);
        }
        bot::RaceFlow flow({});
        // An empty step goes first, so the one under test must be reported as step 2. No frame is
        // run: the failure is read straight after construction.
        ScriptRunner runner({ScriptStep{}, step}, "ui.json", *engine_, *input_, flow);
        if (c.problem) {
            EXPECT_EQ(runner.failure(), "ui.json: step 2 " + step.text + ": " + c.problem);
        } else {
            EXPECT_EQ(runner.failure(), "");
        }
    }
}

}  // namespace
}  // namespace session
