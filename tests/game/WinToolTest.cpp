// WinTool: the game's window table (one row per window, package by package), its
// registration through WindowManager, and what stays unregistered.
#include <set>

#include "game/WinTool.h"
#include "tests/game/framework/WindowFixture.h"

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Adds nothing to the window fixture and only gives these tests their own suite name.
class WinToolTest : public WindowTest {};

TEST_F(WinToolTest, AnUnregisteredIdOpensNothing) {
    // The full registration runs first, so a null result below means that these ids have no usable
    // row, not that nothing was registered yet.
    WinTool::RegisteWindows();
    for (WindowId id : {WindowId::GM_CONSOLE, WindowId::GET_SKIN}) {
        // A fresh capture for each id keeps the count at one line per refused open.
        LogCapture log;
        EXPECT_EQ(WindowManager::Open(id, {1}), nullptr);
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, LogLevel::Warn);
        EXPECT_EQ(log.entries()[0].text, "@WindowManager unregister " + std::string(WindowIdName(id)));
        EXPECT_FALSE(WindowManager::IsOpening(id));
    }
    EXPECT_EQ(WindowsOnRoot(), 0);
    EXPECT_TRUE(trace.empty());
}

TEST_F(WinToolTest, RegisteWindowsRunsOnceAndLogsNothing) {
    // One capture spans both calls, so neither the first registration nor the repeated one may
    // log.
    LogCapture log;
    WinTool::RegisteWindows();
    WinTool::RegisteWindows();
    EXPECT_TRUE(WinTool::isRegiste());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(WinToolTest, InitWindowPackageBindsThePackageThenRegistersItsRows) {
    // A lambda without captures can reach a static local, so the counter is static. It is zeroed
    // by hand because a static keeps its value if the test runs again in the same process.
    static int bound;
    bound = 0;
    BinderType binder{"WinTestBinder", [] { ++bound; }};
    WinTool::InitWindowPackage(binder, "WinTest",
                               {{WindowId::ASK, "Dialog", WindowClass::Of<TestWindow>()},
                                {WindowId::FINISH, "Page", WindowClass::Of<TestPage>()},
                                {WindowId::LOBBY, "Panel", {}}});  // class not built yet
    EXPECT_EQ(bound, 1);
    EXPECT_EQ(WindowManager::GetWindowInfo(WindowId::FINISH)->skinType, "Page");
    EXPECT_EQ(WindowManager::GetWindowInfo(WindowId::ASK)->packageName, "WinTest");
    // The capture opens after InitWindowPackage, so the warning checked below comes from the
    // lookup itself. A row with an empty window class is answered like an id that has no row.
    LogCapture log;
    EXPECT_EQ(WindowManager::GetWindowInfo(WindowId::LOBBY), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "@WindowManager unregister LOBBY"));
}

TEST(WinToolTable, EveryWindowOfTheGameHasOneRowInItsPackage) {
    std::set<WindowId> seen;
    std::vector<std::string_view> packages;
    for (const auto& package : WinTool::Table()) {
        packages.push_back(package.packageName);
        EXPECT_EQ(package.binderType.name, std::string(package.packageName) + "Binder");
        for (const auto& row : package.windows) {
            // The set is shared by the packages, so insert reports false for an id listed twice,
            // even when the two rows are in different packages.
            EXPECT_TRUE(seen.insert(row.windowId).second) << WindowIdName(row.windowId);
            EXPECT_FALSE(row.multiOpen);
            EXPECT_FALSE(row.uiType.empty());
            EXPECT_TRUE(row.windowType) << WindowIdName(row.windowId) << " has no window class";
        }
    }
    EXPECT_EQ(packages, (std::vector<std::string_view>{"Preload", "Common", "Lobby"}));
    // The 21 windows of the game, and none of the identifiers that are never registered.
    EXPECT_EQ(seen.size(), 21u);
    for (int i = 0; i < kWindowIdCount; ++i) {
        auto id = static_cast<WindowId>(i);
        // This depends on the order of the enum: ids up to and including GAME_OPEN must have a
        // row, later ones must not. A new window placed before GAME_OPEN without a row fails here,
        // and so does a registered one placed after it.
        EXPECT_EQ(seen.count(id) == 1, id <= WindowId::GAME_OPEN) << WindowIdName(id);
    }
    EXPECT_EQ(WindowIdName(WindowId::LB_SEVENT_REWARD), "LB_SEVENT_REWARD");
    EXPECT_EQ(ParseWindowId("GM_CONSOLE"), WindowId::GM_CONSOLE);
    EXPECT_EQ(ParseWindowId("NOPE"), std::nullopt);
}

}  // namespace
}  // namespace game::test
