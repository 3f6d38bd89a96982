// The confirm box runs its callback once, only from its button, and closes; the rate
// prompt's shortcut stores the "asked to rate" flag, which start-up reads back.
#include <string>

#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "engine/ui/GTextField.h"
#include "game/framework/WindowManager.h"
#include "game/rewards/small/ConfirmWindow.h"
#include "game/rewards/small/Game.h"
#include "game/ui/generated/UIBtnClose.h"
#include "game/ui/generated/UIBtnCommon.h"
#include "game/ui/generated/UIConfirmWindow.h"
#include "game/ui/generated/UIWindowBase.h"
#include "tests/game/rewards/small/SmallWinFixture.h"

namespace game::test {
namespace {

// Exercises the confirm box and the stored rating flag through the static functions of Game. The
// box tests open a notice, fetch its window once it shows, press one of its buttons and count
// callback runs; a few frames must pass before the window counts as gone. The flag tests go
// through preferences: InitScored loads the flag into memory, and ShowScoreWindow sets both the
// memory and the stored value.
class ConfirmAndScoreTest : public SmallWinTest {};

TEST_F(ConfirmAndScoreTest, TheButtonConfirmsOnceAndCloses) {
    int confirmed = 0;
    Game::ShowConfirmWindow("[color=#FF0000]No video[/color] right now", [&] { ++confirmed; });
    ConfirmWindow* w = Shown<ConfirmWindow>(WindowId::CONFIRM);
    ASSERT_TRUE(w);
    // The markup tags stay in the text property as given.
    EXPECT_EQ(w->view()->txtContent->text(), "[color=#FF0000]No video[/color] right now");
    EXPECT_EQ(confirmed, 0);
    Tap(w->view()->btnConfirm);
    // Checked before any frame runs, so the callback must run inside the tap; only the closing is
    // given time.
    EXPECT_EQ(confirmed, 1);
    RunFor(0.2);
    EXPECT_FALSE(Living(WindowId::CONFIRM));
}

TEST_F(ConfirmAndScoreTest, ClosingWithoutTheButtonDoesNotConfirm) {
    int confirmed = 0;
    Game::ShowConfirmWindow("text", [&] { ++confirmed; });
    ConfirmWindow* w = Shown<ConfirmWindow>(WindowId::CONFIRM);
    ASSERT_TRUE(w);
    // The frame's close button is a different way out from btnConfirm and must not count as
    // agreement.
    Tap(w->view()->frame->btnClose);
    RunFor(0.2);
    EXPECT_FALSE(Living(WindowId::CONFIRM));
    EXPECT_EQ(confirmed, 0);
}

TEST_F(ConfirmAndScoreTest, ACallbackThatOpensTheNextNoticeIsSafe) {
    // The callback closes this box and asks for another: the first goes, no warning loop.
    int second = 0;
    // The callback closes the very window whose button is still being handled, so the window's own
    // close afterwards must cope with that.
    Game::ShowConfirmWindow("first", [&] { WindowManager::Close(WindowId::CONFIRM); });
    ConfirmWindow* w = Shown<ConfirmWindow>(WindowId::CONFIRM);
    ASSERT_TRUE(w);
    Tap(w->view()->btnConfirm);
    RunFor(0.2);
    EXPECT_FALSE(Living(WindowId::CONFIRM));
    Game::ShowConfirmWindow("second", [&] { ++second; });
    // Fetched anew, since the earlier pointer belongs to a window that has closed.
    w = Shown<ConfirmWindow>(WindowId::CONFIRM);
    ASSERT_TRUE(w);
    Tap(w->view()->btnConfirm);
    EXPECT_EQ(second, 1);
    // Without a callback the button only closes.
    RunFor(0.2);
    Game::ShowConfirmWindow("third");
    w = Shown<ConfirmWindow>(WindowId::CONFIRM);
    ASSERT_TRUE(w);
    Tap(w->view()->btnConfirm);
    RunFor(0.2);
    EXPECT_FALSE(Living(WindowId::CONFIRM));
}

TEST_F(ConfirmAndScoreTest, ShowScoreWindowStoresTheFlagAndAnnouncesIt) {
    // Loads the flag from the still empty store, so the change below can come only from
    // ShowScoreWindow.
    Game::InitScored();
    EXPECT_FALSE(Game::isScored());
    Game::ShowScoreWindow(false);
    // No star has been chosen yet: showing the prompt is enough to set the flag.
    EXPECT_TRUE(Game::isScored());
    EXPECT_EQ(engine::Prefs::GetInt("isScored", 0), 1);
    EXPECT_TRUE(Saw("msg", R"({"type":"IS_SCORED","payload":true})"));
}

TEST_F(ConfirmAndScoreTest, StartUpReadsTheStoredFlag) {
    struct Case {
        int stored;  // -1: never stored
        bool scored;
    };
    // Only exactly 1 counts as rated; a stored 2 reads as false, so the test is not "non-zero".
    for (const Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.stored);
        // Removes the value of the previous case; without this the never-stored case would depend
        // on what ran before it.
        engine::Prefs::DeleteKey("isScored");
        if (c.stored >= 0) engine::Prefs::SetInt("isScored", c.stored);
        Game::InitScored();
        EXPECT_EQ(Game::isScored(), c.scored);
    }
}

}  // namespace
}  // namespace game::test
