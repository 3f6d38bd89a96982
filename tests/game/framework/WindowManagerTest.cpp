// WindowManager: registration, open and close with the opening / opened / closing rules,
// reuse of a hidden window through ReShow, and lookups.
#include <algorithm>
#include <cctype>

#include "engine/ui/GRoot.h"
#include "game/framework/WindowResource.h"
#include "tests/game/framework/WindowFixture.h"

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Drives windows through WindowManager and compares three views of the result: the manager's own
// lookups and state queries, the windows actually present on the UI root, and the log or trace. A
// test registers an id first, then opens and closes it; the open callback counter tells when
// opening has completed. With the normal loader and no hide animation, opening and closing finish
// inside the call, so the tests of the in-between states hold the package load back or add a
// fade-out. Refused calls are recognised by a null result or a warning.
class WindowManagerTest : public WindowTest {};

TEST_F(WindowManagerTest, OpenBuildsTheWindowWithItsArgumentsAndReportsOpened) {
    Reg(WindowId::FINISH, "Dialog");
    int opened = 0;
    // No frame is run before the checks, so the callback must have fired inside Open itself.
    WindowExtend* w = WindowManager::Open(WindowId::FINISH, [&opened] { ++opened; }, {95});
    ASSERT_NE(w, nullptr);
    auto* tw = dynamic_cast<TestWindow*>(w);
    ASSERT_NE(tw, nullptr);
    ASSERT_EQ(tw->builtWith.size(), 1u);
    EXPECT_EQ(tw->builtWith[0].Int(), 95);

    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(WindowManager::IsOpened(WindowId::FINISH));
    EXPECT_FALSE(WindowManager::IsOpening(WindowId::FINISH));
    EXPECT_TRUE(w->isShowing());
    EXPECT_EQ(w->windowId(), WindowId::FINISH);
    ASSERT_NE(w->contentPane(), nullptr);
    EXPECT_EQ(w->contentPane()->width(), 301);
    EXPECT_EQ(WindowManager::GetWindow(WindowId::FINISH), w);
    // The uuid names one instance, whereas the id names a kind of window that may have several.
    EXPECT_EQ(WindowManager::GetWindow(std::string_view(w->uuid)), w);
    EXPECT_EQ(WindowManager::GetWindows(WindowId::FINISH), std::vector<std::string>{w->uuid});
    EXPECT_EQ(w->uuid.size(), 32u);
    // The cast matters because isxdigit is undefined for a negative char value.
    EXPECT_TRUE(std::all_of(w->uuid.begin(), w->uuid.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }));
    EXPECT_FALSE(w->bringToFontOnClick);
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0], R"({"op":"open","id":"FINISH","args":[95]})");
}

// A package loader that reports only when the test says so: the window stays "opening".
class SlowLoadTest : public WindowManagerTest {
protected:
    // The base set-up comes first because it points the resource root at the test data, which the
    // loader below reads from.
    void SetUp() override {
        WindowManagerTest::SetUp();
        WindowResource::SetPackageLoader(
            [this](const std::string& name, const BinderType&, std::function<void()> done) {
                // The package is really added at once; only the completion callback is held back,
                // and that alone keeps the window in its opening state.
                engine::ui::UIPackage::AddPackage("UI/" + name);
                pending.push_back(std::move(done));
            });
        Reg(WindowId::ASK, "Dialog");
    }
    void FinishLoading() {
        // The list is moved out before the callbacks run, so a callback that starts another load
        // can append to pending without disturbing this loop.
        auto waiting = std::move(pending);
        for (auto& done : waiting) done();
    }
    std::vector<std::function<void()>> pending;
};

TEST_F(SlowLoadTest, OpeningTwiceShowsOneWindowAndRefusesTheSecond) {
    LogCapture log;
    int opened = 0;
    ASSERT_NE(WindowManager::Open(WindowId::ASK, [&opened] { ++opened; }), nullptr);
    EXPECT_TRUE(WindowManager::IsOpening(WindowId::ASK));
    // Adding 10 rather than 1 makes a wrongly run second callback visible: opened would no longer
    // be 0 before loading finishes or 1 after it.
    EXPECT_EQ(WindowManager::Open(WindowId::ASK, [&opened] { opened += 10; }), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "@WindowManager can't open opening window ASK"));
    // The first window is already on the root while its package is still loading.
    EXPECT_EQ(WindowsOnRoot(), 1);

    // Closing is refused too until it has opened.
    WindowManager::Close(WindowId::ASK);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "@WindowManager can't close opening window ASK"));
    EXPECT_EQ(opened, 0);

    FinishLoading();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(WindowManager::IsOpened(WindowId::ASK));
    EXPECT_FALSE(WindowManager::IsOpening(WindowId::ASK));
    EXPECT_EQ(WindowManager::GetWindows(WindowId::ASK).size(), 1u);
}

TEST_F(WindowManagerTest, OpeningAShowingWindowOnlyWarns) {
    Reg(WindowId::ASK, "Dialog");
    WindowExtend* w = WindowManager::Open(WindowId::ASK);
    // Capturing starts after the successful open, so the single entry expected below belongs to
    // the refused one.
    LogCapture log;
    EXPECT_EQ(WindowManager::Open(WindowId::ASK), nullptr);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text, "@WindowManager window has added into stage ASK");
    EXPECT_EQ(WindowsOnRoot(), 1);
    EXPECT_EQ(WindowManager::GetWindow(WindowId::ASK), w);
}

TEST_F(WindowManagerTest, ReopenAndRecloseAreRefusedWhileTheCloseIsPending) {
    // The fade-out keeps Close from finishing at once. It has to be set before Open, because setup
    // runs in the window's constructor.
    TestWindow::setup = [](TestWindow& w) { w.fadeOutType = FadeOutType::ScaleOut; };
    Reg(WindowId::ASK, "Dialog");
    // The reference turns false once the window is disposed, which a raw pointer could not show.
    engine::ui::UIRef<WindowExtend> w(WindowManager::Open(WindowId::ASK));
    WindowManager::Close(WindowId::ASK);
    EXPECT_TRUE(WindowManager::IsClosing(WindowId::ASK));

    LogCapture log;
    EXPECT_EQ(WindowManager::Open(WindowId::ASK), nullptr);
    WindowManager::Close(WindowId::ASK);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "@WindowManager can't open closing window ASK"));
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "@WindowManager can't close closing window ASK"));
    EXPECT_EQ(WindowsOnRoot(), 1);

    // At the default 1/45 s per frame this runs 18 frames, enough to pass the end of the
    // animation.
    RunFor(0.4);  // the hide animation (0.3 s) ends
    EXPECT_FALSE(w);
    EXPECT_FALSE(WindowManager::IsClosing(WindowId::ASK));
    EXPECT_FALSE(WindowManager::IsOpened(WindowId::ASK));
    EXPECT_EQ(WindowsOnRoot(), 0);
    EXPECT_NE(WindowManager::Open(WindowId::ASK), nullptr);  // free to open again
}

TEST_F(WindowManagerTest, CloseDisposesTheWindowAndForgetsIt) {
    Reg(WindowId::ASK, "Dialog");
    engine::ui::UIRef<WindowExtend> w(WindowManager::Open(WindowId::ASK));
    int closed = 0;
    // The listener sits on the window itself, so it must be added before Close, which disposes the
    // window within the call.
    w->onClosed.Add([&closed] { ++closed; });
    WindowManager::Close(WindowId::ASK);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(w);
    EXPECT_EQ(WindowManager::GetWindow(WindowId::ASK), nullptr);
    EXPECT_TRUE(WindowManager::GetWindows(WindowId::ASK).empty());
    EXPECT_FALSE(WindowManager::IsOpened(WindowId::ASK));
    EXPECT_FALSE(WindowManager::IsClosing(WindowId::ASK));
    EXPECT_EQ(WindowsOnRoot(), 0);
    // One entry for the open and one for the close; a close entry carries no arguments.
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[1], R"({"op":"close","id":"ASK"})");
}

TEST_F(WindowManagerTest, AHiddenWindowIsReusedThroughReShowWithTheNewArguments) {
    Reg(WindowId::ASK, "Dialog");
    WindowExtend* first = WindowManager::Open(WindowId::ASK, {1});
    // The second argument asks for the window to be hidden and kept. The raw pointer therefore
    // stays usable for the rest of this test.
    WindowManager::Close(WindowId::ASK, true);
    EXPECT_FALSE(first->isShowing());
    EXPECT_TRUE(WindowManager::IsOpened(WindowId::ASK));  // still registered as opened
    EXPECT_FALSE(WindowManager::IsClosing(WindowId::ASK));
    EXPECT_EQ(WindowManager::GetWindow(WindowId::ASK), first);

    int opened = 0;
    WindowExtend* again = WindowManager::Open(WindowId::ASK, [&opened] { ++opened; }, {7});
    EXPECT_EQ(again, first);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(first->isShowing());
    EXPECT_FALSE(WindowManager::IsOpening(WindowId::ASK));
    auto* tw = dynamic_cast<TestWindow*>(first);
    ASSERT_EQ(tw->reshownWith.size(), 1u);
    EXPECT_EQ(tw->reshownWith[0], std::vector<Payload>{7});
    // The constructor arguments are still those of the first open, which shows that the window was
    // not built again; the 7 arrived through ReShow alone.
    EXPECT_EQ(tw->builtWith, std::vector<Payload>{1});
    EXPECT_EQ(WindowsOnRoot(), 1);
    EXPECT_EQ(trace.back(), R"({"op":"open","id":"ASK","args":[7]})");
}

TEST_F(WindowManagerTest, ClosingAHiddenWindowForGoodDisposesIt) {
    Reg(WindowId::ASK, "Dialog");
    engine::ui::UIRef<WindowExtend> w(WindowManager::Open(WindowId::ASK));
    WindowManager::Close(WindowId::ASK, true);
    // Without the keep flag the second call disposes a window that is already off the stage. It
    // must leave no closing state behind, or the final Open would be refused.
    WindowManager::Close(WindowId::ASK);
    EXPECT_FALSE(w);
    EXPECT_FALSE(WindowManager::IsClosing(WindowId::ASK));
    EXPECT_FALSE(WindowManager::IsOpened(WindowId::ASK));
    EXPECT_NE(WindowManager::Open(WindowId::ASK), nullptr);
}

TEST_F(WindowManagerTest, CloseAllWindowClosesEveryInstance) {
    Reg(WindowId::ASK, "Dialog");
    // A second id with another component shows that the sweep is not tied to one registration.
    Reg(WindowId::CONFIRM, "Panel");
    WindowManager::Open(WindowId::ASK);
    WindowManager::Open(WindowId::CONFIRM);
    EXPECT_EQ(WindowsOnRoot(), 2);
    WindowManager::CloseAllWindow();
    EXPECT_EQ(WindowsOnRoot(), 0);
    EXPECT_FALSE(WindowManager::IsOpened(WindowId::ASK));
    EXPECT_FALSE(WindowManager::IsOpened(WindowId::CONFIRM));
}

TEST_F(WindowManagerTest, MultiOpenWindowsLiveSideBySideAndCannotBeKeptHidden) {
    // The last argument allows several instances, so the second Open builds another window where a
    // single-instance id would give null and a warning.
    Reg(WindowId::COIN_MOVE, "Panel", true);
    WindowExtend* a = WindowManager::Open(WindowId::COIN_MOVE);
    WindowExtend* b = WindowManager::Open(WindowId::COIN_MOVE);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(WindowManager::GetWindows(WindowId::COIN_MOVE).size(), 2u);
    EXPECT_EQ(WindowManager::GetWindow(WindowId::COIN_MOVE), a);  // creation order
    EXPECT_FALSE(WindowManager::IsOpened(WindowId::COIN_MOVE));   // the lists are for single windows

    LogCapture log;
    engine::ui::UIRef<WindowExtend> ra(a);
    // Closing by uuid picks out this instance and leaves the other one open. The keep flag is
    // refused with an error, since a multi-open window is not reused.
    WindowManager::Close(std::string_view(a->uuid), true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "@WindowExtend multi open window must be dispose when close!"));
    EXPECT_FALSE(ra);  // disposed all the same
    EXPECT_EQ(WindowManager::GetWindows(WindowId::COIN_MOVE), std::vector<std::string>{b->uuid});
}

TEST_F(WindowManagerTest, ASecondRegistrationKeepsTheFirst) {
    Reg(WindowId::ASK, "Dialog");
    // Capturing begins after the first registration, so the one warning comes from the second.
    LogCapture log;
    Reg<TestPage>(WindowId::ASK, "Page");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warn);
    EXPECT_EQ(log.entries()[0].text, "@WindowManager registered ASK");
    auto info = WindowManager::GetWindowInfo(WindowId::ASK);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->skinType, "Dialog");
    EXPECT_EQ(info->windowType.type, std::type_index(typeid(TestWindow)));
    // The lookup by class leads to the same record as the lookup by id. The refused registration
    // left no entry for its own class either, hence the null for TestPage.
    EXPECT_EQ(WindowManager::GetWindowInfo(std::type_index(typeid(TestWindow))), info);
    EXPECT_EQ(WindowManager::GetWindowInfo(std::type_index(typeid(TestPage))), nullptr);
}

}  // namespace
}  // namespace game::test
