// UI packages are read on the next frame: callers that ask meanwhile wait together and are
// called back in call order, one load serving them all; later callers are called back at
// once; a package that cannot be read still calls its callers back; a restart drops what
// is not marked to persist.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/UIPackage.h"
#include "game/framework/startup/UITool.h"
#include "tests/game/framework/WindowFixture.h"

namespace game::test {
namespace {

// Callbacks of three different receivers, each writing its name to one shared log.
struct Caller {
    std::string name;
    std::vector<std::string>* log = nullptr;
    void Done() { log->push_back(name); }
};

// Whether a line at `level` holds `part`.
bool Logged(const engine::LogCapture& log, engine::LogLevel level, std::string_view part) {
    for (const auto& e : log.entries())
        if (e.level == level && e.text.find(part) != std::string::npos) return true;
    return false;
}

class UIToolTest : public WindowTest {
protected:
    std::vector<std::string> calls;
    // All three write to the same vector, so its order is the order of the calls across receivers.
    // Callback::Of is given their addresses, and as fixture members they stay in place until a
    // later Frame() calls them.
    Caller first{"first", &calls}, second{"second", &calls}, third{"third", &calls};
};

TEST_F(UIToolTest, ConcurrentCallsWaitForOneLoadAndAreCalledInCallOrderALaterCallAtOnce) {
    // The last argument marks the package for removal by RemoveAllPackage; false would make it
    // persist.
    UITool::LoadUIPackage("WinTest", Callback::Of(&first, &Caller::Done), true);
    UITool::LoadUIPackage("WinTest", Callback::Of(&second, &Caller::Done), true);
    EXPECT_TRUE(calls.empty()) << "the package is read on the next frame";
    EXPECT_TRUE(UITool::IsLoading("WinTest"));
    EXPECT_EQ(engine::ui::UIPackage::GetByName("WinTest"), nullptr);

    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    ASSERT_NE(engine::ui::UIPackage::GetByName("WinTest"), nullptr);
    EXPECT_EQ(UITool::lstPackAdded(), std::vector<std::string>{"WinTest"}) << "loaded once";
    EXPECT_FALSE(UITool::IsLoading("WinTest"));

    UITool::LoadUIPackage("WinTest", Callback::Of(&third, &Caller::Done), true);
    // No Frame() runs between the request and this check, so the callback must have been made
    // inside LoadUIPackage.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"})) << "loaded: called back at once";
    Frame();
    // A waiting list that was not emptied after the load would call its entries again on this
    // frame.
    EXPECT_EQ(calls.size(), 3u) << "nobody is called twice";
}

TEST_F(UIToolTest, TheSameCallbackWaitsOncePerPackageAndPlainFunctionsAlwaysWait) {
    int plain = 0;
    UITool::LoadUIPackage("WinTest", Callback::Of(&first, &Caller::Done), true);
    // Same receiver and same method as the request above, so it counts as already waiting and
    // "first" is logged once.
    UITool::LoadUIPackage("WinTest", Callback::Of(&first, &Caller::Done), true);
    UITool::LoadUIPackage("WinTest", [&plain] { ++plain; }, true);
    // Two lambdas cannot be recognised as the same callback, even with identical text, so both
    // wait and plain ends at 2.
    UITool::LoadUIPackage("WinTest", [&plain] { ++plain; }, true);
    UITool::LoadUIPackage("WinTest", true);  // no callback at all
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_EQ(plain, 2);
}

TEST_F(UIToolTest, APackageThatCannotBeReadIsLoggedStillCallsBackAndIsTriedAgainNextTime) {
    // Has to exist before the frame that tries the read, as the errors are logged there.
    engine::LogCapture log;
    UITool::LoadUIPackage("NoSuchPackage", Callback::Of(&first, &Caller::Done), true);
    UITool::LoadUIPackage("NoSuchPackage", Callback::Of(&second, &Caller::Done), true);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"})) << "nothing waits for it for ever";
    EXPECT_FALSE(UITool::IsLoaded("NoSuchPackage"));
    // Two lines are expected for one failure: one from the engine's package loader and one from
    // UITool.
    EXPECT_TRUE(Logged(log, engine::LogLevel::Error, "UIPackage: cannot load the package \"UI/NoSuchPackage\""));
    EXPECT_TRUE(Logged(log, engine::LogLevel::Error,
                       "@UITool UI package \"NoSuchPackage\" could not be loaded from \"UI/NoSuchPackage\""));

    UITool::LoadUIPackage("NoSuchPackage", Callback::Of(&third, &Caller::Done), true);
    // Had the failed package been recorded as loaded, "third" would have been called at once and
    // the size would be 3 already.
    EXPECT_EQ(calls.size(), 2u) << "not taken for loaded: read again on the next frame";
    Frame();
    EXPECT_EQ(calls.back(), "third");
}

TEST_F(UIToolTest, ARestartRemovesThePackagesThatDoNotPersist) {
    UITool::LoadUIPackage("WinTest", false);  // persists
    Frame();
    // The package was requested with false, so this call has to leave it in place and on the
    // persistent list.
    UITool::RemoveAllPackage();
    EXPECT_NE(engine::ui::UIPackage::GetByName("WinTest"), nullptr);
    EXPECT_EQ(UITool::lstPackPersistence(), std::vector<std::string>{"WinTest"});

    // The second half repeats the steps with the opposite mark. The Reset keeps the persistent
    // entry of the first half from deciding the outcome.
    UITool::Reset();
    UITool::LoadUIPackage("WinTest", true);
    Frame();
    UITool::RemoveAllPackage();
    EXPECT_EQ(engine::ui::UIPackage::GetByName("WinTest"), nullptr);
    EXPECT_TRUE(UITool::lstPackAdded().empty());
    UITool::LoadUIPackage("WinTest", Callback::Of(&first, &Caller::Done), true);
    // If the removal had left the name recorded as loaded, the callback would have run inside the
    // call, as it does for a package that is still there.
    EXPECT_TRUE(calls.empty()) << "removed: read again";
    Frame();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(UIToolTest, WindowsLoadTheirPackageThroughItMarkedToGoOnARestart) {
    // From here on the window manager gets its packages through UITool, so Open cannot finish at
    // once: the window counts as opened only after the frame that reads the package.
    UITool::InstallWindowLoader();
    Reg(WindowId::ASK, "Dialog");
    WindowManager::Open(WindowId::ASK);
    EXPECT_FALSE(WindowManager::IsOpened(WindowId::ASK));
    Frame();
    EXPECT_TRUE(WindowManager::IsOpened(WindowId::ASK));
    ASSERT_NE(Test(WindowId::ASK), nullptr);
    EXPECT_NE(Test(WindowId::ASK)->contentPane(), nullptr);
    // The name in this list shows that the load really went through UITool, and the empty
    // persistent list shows that the window's request carried the removal mark.
    EXPECT_EQ(UITool::lstPackAdded(), std::vector<std::string>{"WinTest"});
    EXPECT_TRUE(UITool::lstPackPersistence().empty());
}

}  // namespace
}  // namespace game::test
