// Full-screen windows: the topmost one that is not closing is shown, the ones under it
// are told to hide, and closing the top one gives the stage back to the one below.
#include "game/framework/UIStacker.h"
#include "tests/game/framework/WindowFixture.h"

namespace game::test {
namespace {

class UIStackerTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Reg<TestPage>(WindowId::RACING_WHEEL, "Page");
        Reg<TestPage>(WindowId::FINISH, "Page");
        Reg<TestPage>(WindowId::RACING_WHEEL_BOX, "Page");
        Reg(WindowId::ASK, "Dialog");
    }
    static TestPage* Page(WindowId id) { return dynamic_cast<TestPage*>(WindowManager::GetWindow(id)); }
    static bool Visible(WindowId id) { return Page(id)->contentPane()->visible(); }
};

TEST_F(UIStackerTest, ANewFullScreenWindowHidesTheOnesUnderIt) {
    WindowManager::Open(WindowId::RACING_WHEEL);
    EXPECT_EQ(Page(WindowId::RACING_WHEEL)->verdicts, std::vector<bool>{true});
    EXPECT_EQ(Page(WindowId::RACING_WHEEL)->modalAlpha, 0);

    WindowManager::Open(WindowId::FINISH);
    EXPECT_TRUE(Visible(WindowId::FINISH));
    EXPECT_FALSE(Visible(WindowId::RACING_WHEEL));

    // A dialog on top counts for nothing: the top page stays shown.
    WindowManager::Open(WindowId::ASK);
    WindowManager::Open(WindowId::RACING_WHEEL_BOX);
    EXPECT_TRUE(Visible(WindowId::RACING_WHEEL_BOX));
    EXPECT_FALSE(Visible(WindowId::FINISH));
    EXPECT_FALSE(Visible(WindowId::RACING_WHEEL));
}

TEST_F(UIStackerTest, ClosingTheTopPageShowsTheOneBelowAtOnce) {
    TestPage::setup = [](TestPage& p) { p.fadeOutType = FadeOutType::AlphaOut; };
    WindowManager::Open(WindowId::RACING_WHEEL);
    WindowManager::Open(WindowId::FINISH);
    TestPage* finish = Page(WindowId::FINISH);
    finish->Close();
    // Still fading out on top, but closing: the race page is shown again already.
    EXPECT_TRUE(finish->IsOnClosing());
    EXPECT_TRUE(finish->isShowing());
    EXPECT_TRUE(Visible(WindowId::RACING_WHEEL));
    EXPECT_EQ(finish->verdicts.back(), true);  // not re-judged while closing
    RunFor(0.4);
    EXPECT_EQ(Page(WindowId::FINISH), nullptr);
    EXPECT_TRUE(Visible(WindowId::RACING_WHEEL));
}

TEST_F(UIStackerTest, TheCloseButtonOfAPageGoesThroughTheOcclusionClose) {
    Reg<TestPage>(WindowId::OFF_LINE_COIN, "Dialog");  // a page whose frame has a close button
    WindowManager::Open(WindowId::RACING_WHEEL);
    WindowManager::Open(WindowId::OFF_LINE_COIN);
    EXPECT_FALSE(Visible(WindowId::RACING_WHEEL));
    TapCentreOf(Page(WindowId::OFF_LINE_COIN)->frame()->asCom()->GetChild("btnClose"));
    EXPECT_EQ(Page(WindowId::OFF_LINE_COIN), nullptr);
    EXPECT_TRUE(Visible(WindowId::RACING_WHEEL));
}

TEST_F(UIStackerTest, TheBackKeyAndAKeptHiddenPageRestackToo) {
    TestPage::setup = [](TestPage& p) {
        p.closeWhenEscape = true;
        p.onlyHideWhenClose = true;
    };
    WindowManager::Open(WindowId::RACING_WHEEL);
    WindowManager::Open(WindowId::FINISH);
    input_->Back();
    Frame();
    EXPECT_FALSE(Page(WindowId::FINISH)->isShowing());
    EXPECT_TRUE(Visible(WindowId::RACING_WHEEL));

    // Shown again: on top, not closing, and the race page is covered once more.
    WindowManager::Open(WindowId::FINISH);
    EXPECT_FALSE(Page(WindowId::FINISH)->IsOnClosing());
    EXPECT_TRUE(Visible(WindowId::FINISH));
    EXPECT_FALSE(Visible(WindowId::RACING_WHEEL));
}

TEST_F(UIStackerTest, HiddenAllTellsEveryPageToHide) {
    WindowManager::Open(WindowId::RACING_WHEEL);
    WindowManager::Open(WindowId::FINISH);
    UIStacker::OcclusionFullWinUpdate(true);
    EXPECT_FALSE(Visible(WindowId::RACING_WHEEL));
    EXPECT_FALSE(Visible(WindowId::FINISH));
    UIStacker::OcclusionFullWinUpdate(false);
    EXPECT_TRUE(Visible(WindowId::FINISH));
}

}  // namespace
}  // namespace game::test
