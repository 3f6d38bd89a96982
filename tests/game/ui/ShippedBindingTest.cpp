// The game's own packages through the window table: RegisteWindows runs each package's
// binder, after which the windows' content components, and the components nested in
// them, are built as their typed classes.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIObjectFactory.h"
#include "engine/ui/UIPackage.h"
#include "game/GameState.h"
#include "game/WinTool.h"
#include "game/ui/UIPrefabEffectWrappers.h"
#include "game/ui/generated/UILangueRender.h"
#include "game/ui/generated/UILangueWindow.h"
#include "game/ui/generated/UIPreloadFrame.h"
#include "game/ui/generated/UISettingWindow.h"

namespace game {
namespace {

using engine::ui::UIPackage;

// Loads the game's own UI packages from the data directory and checks that their components come
// out as their typed classes once the binders have run. SetUp only adds the packages, so each test
// decides when binding happens by calling RegisteWindows itself. An object's class is settled when
// it is built, hence binding has to come before any creation that expects a typed result.
// Packages, extensions, the resource root and the game state outlive a single test, so TearDown
// puts them back.
class ShippedBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(ROLL_DATA_DIR);
        ResetGameState();
        // A failed ASSERT here leaves SetUp at once, and GoogleTest then skips the test body but
        // still runs TearDown.
        for (const char* path : {"UI/Preload", "UI/Common", "UI/Lobby"})
            ASSERT_NE(UIPackage::AddPackage(path), nullptr) << path;
    }
    void TearDown() override {
        UIPackage::RemoveAllPackages();
        // Class registrations left behind would let a later test in the same process find
        // UISettingWindow already bound, breaking its unbound check.
        engine::ui::UIObjectFactory::RemoveAllExtensions();
        ResetGameState();
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(savedRoot_);
    }

private:
    std::filesystem::path savedRoot_;
};

TEST_F(ShippedBindingTest, RegisteWindowsBindsEveryPackage) {
    for (const WinTool::Package& package : WinTool::Table())
        EXPECT_NE(package.binderType.bindAll, nullptr) << package.packageName;
    EXPECT_EQ(UISettingWindow::CreateInstance(), nullptr);  // not bound yet

    // Capture starts after the refused creation above, so an error logged by that expected refusal
    // does not count against the zero checked at the end.
    engine::LogCapture log;
    WinTool::RegisteWindows();
    std::unique_ptr<UISettingWindow> setting = UISettingWindow::CreateInstance();
    ASSERT_NE(setting, nullptr);
    // Fatal, because the next two lines read through this pointer; the plain EXPECTs go no deeper.
    ASSERT_NE(setting->frmBtn, nullptr);
    EXPECT_NE(setting->frmBtn->barSound, nullptr);
    EXPECT_NE(setting->frmBtn->txtUuid, nullptr);
    EXPECT_NE(setting->ins, nullptr);
    EXPECT_NE(setting->outs, nullptr);

    std::unique_ptr<UILangueWindow> langue = UILangueWindow::CreateInstance();
    ASSERT_NE(langue, nullptr);
    EXPECT_NE(langue->lstLangue, nullptr);
    std::unique_ptr<UILangueRender> render = UILangueRender::CreateInstance();
    ASSERT_NE(render, nullptr);
    EXPECT_NE(render->ctrlTheme, nullptr);
    EXPECT_NE(UIPreloadFrame::CreateInstance(), nullptr);

    std::unique_ptr<UIPrefabEffectWrappers> fx = UIPrefabEffectWrappers::CreateInstance();
    ASSERT_NE(fx, nullptr);
    EXPECT_NE(fx->gpHolder, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// Every component of the shipped packages builds, with its fields, without a cast error:
// each nested component is of the class its field expects.
TEST_F(ShippedBindingTest, EveryComponentBindsCleanly) {
    WinTool::RegisteWindows();
    // Created after binding, so the entries checked below come from building the components.
    engine::LogCapture log;
    for (const char* name : {"Preload", "Common", "Lobby"}) {
        const UIPackage* package = UIPackage::GetByName(name);
        ASSERT_NE(package, nullptr);
        for (const auto& item : package->items())
            if (item->type == engine::ui::PackageItemType::Component) {
                // The built object is a temporary destroyed with this statement. EXPECT lets the
                // loop go on, so one run names every component that fails.
                EXPECT_NE(UIPackage::CreateObject(name, item->name), nullptr) << item->name;
            }
    }
    // A non-null object is not proof enough: a nested child of the wrong class leaves its field
    // empty and logs an error while the outer component is still returned. Checking entry by entry
    // prints the text of each error.
    for (const auto& entry : log.entries()) EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
}

}  // namespace
}  // namespace game
