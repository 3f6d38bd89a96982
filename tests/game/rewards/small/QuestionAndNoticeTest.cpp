// The question box runs exactly one answer's callback, once, and closes; the game-open notice
// says which game opened and goes with its button; the short notice shows its text and goes
// by itself.
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/GTextField.h"
#include "game/framework/WindowManager.h"
#include "game/rewards/small/AskWindow.h"
#include "game/rewards/small/GameOpenWindow.h"
#include "game/rewards/small/UseTipEffectWindow.h"
#include "game/ui/generated/UIAskWindow.h"
#include "game/ui/generated/UIBtnClose.h"
#include "game/ui/generated/UIBtnCommon.h"
#include "game/ui/generated/UIBtnOk.h"
#include "game/ui/generated/UIGameOpenFrame.h"
#include "game/ui/generated/UIUseTipEffectFrame.h"
#include "game/ui/generated/UIWindowBase.h"
#include "tests/game/rewards/small/SmallWinFixture.h"

namespace game::test {
namespace {

// Tests three small windows with simulated taps and time: the two-way question, the notice that a
// game has opened, and the short notice that leaves by itself. The question tests count how often
// each answer's callback runs, including for taps that arrive after the box has been answered. The
// notice tests open windows with and without a value, to compare the given text with the default
// one. Windows are fetched again after each opening, since a closed one must not be used further.
class QuestionAndNoticeTest : public SmallWinTest {};

TEST_F(QuestionAndNoticeTest, EachWayOutGivesOneAnswerOnce) {
    enum class Way { Yes, No, CloseButton };
    struct Case {
        const char* name;
        Way way;
        int yes, no;
    };
    // The frame's close button counts as "no", so it expects the same 0 and 1 as the cancel
    // button.
    for (const Case c : {Case{"yes", Way::Yes, 1, 0}, Case{"no", Way::No, 0, 1},
                         Case{"close button", Way::CloseButton, 0, 1}}) {
        SCOPED_TRACE(c.name);
        int yes = 0, no = 0;
        // The "yes" callback is passed first, then "no". Both count into locals of this pass, so
        // the box must be gone before the pass ends.
        ASSERT_TRUE(AskWindow::Open("Leave [b]now[/b]?", [&] { ++yes; }, [&] { ++no; }));
        AskWindow* w = Shown<AskWindow>(WindowId::ASK);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->view()->txtContent->text(), "Leave [b]now[/b]?");
        // The buttons are of different types, so the casts give the conditional one common pointer
        // type.
        engine::ui::GObject* button = c.way == Way::Yes  ? static_cast<engine::ui::GObject*>(w->view()->btnOk)
                                      : c.way == Way::No ? static_cast<engine::ui::GObject*>(w->view()->btnCancel)
                                                         : w->view()->frame->btnClose;
        // Where the other answer is, for a tap after the first answer.
        engine::ui::GObject* other = c.way == Way::Yes ? static_cast<engine::ui::GObject*>(w->view()->btnCancel)
                                                       : w->view()->btnOk;
        // Worked out before the first tap, because the button may no longer exist when the point
        // is used.
        const engine::ui::Vec2 otherAt = other->LocalToGlobal({other->width() * 0.5f, other->height() * 0.5f});
        // Twice, then the other answer: one answer only.
        TapTwice(button);
        // Sent as raw pointer events at the remembered point: a second answer getting through
        // would raise the other counter to 1.
        Root().OnPointer(engine::ui::PointerAction::Down, otherAt);
        Root().OnPointer(engine::ui::PointerAction::Up, otherAt);
        RunFor(0.3);
        EXPECT_FALSE(Living(WindowId::ASK));
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(no, c.no);
    }
}

TEST_F(QuestionAndNoticeTest, AnAnswerThatClosesTheBoxOrAsksAgainIsSafe) {
    engine::LogCapture log;
    int second = 0;
    // Here the answer closes the box while its own button is still being handled.
    AskWindow::Open("first", [] { WindowManager::Close(WindowId::ASK); });
    AskWindow* w = Shown<AskWindow>(WindowId::ASK);
    ASSERT_TRUE(w);
    Tap(w->view()->btnOk);
    RunFor(0.3);
    EXPECT_FALSE(Living(WindowId::ASK));
    // Without callbacks the buttons only close; then a new question gets its own answers.
    WindowManager::Open(WindowId::ASK, {Payload("plain")});
    w = Shown<AskWindow>(WindowId::ASK);
    ASSERT_TRUE(w);
    // This box was opened through the manager with a text only, so there is no callback to run.
    Tap(w->view()->btnCancel);
    RunFor(0.3);
    // Only the "yes" callback is given; the "no" one may be left out.
    AskWindow::Open("second", [&] { ++second; });
    w = Shown<AskWindow>(WindowId::ASK);
    ASSERT_TRUE(w);
    Tap(w->view()->btnOk);
    RunFor(0.3);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(Living(WindowId::ASK));
    // Closing from inside the callback and opening again must not log anything.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().text;
}

TEST_F(QuestionAndNoticeTest, TheGameOpenNoticeNamesTheGameAndGoesWithItsButton) {
    struct Case {
        std::vector<Payload> values;
        std::string shown;  // a part of the text
    };
    // The first case fills in the game's name; the second gives no value and must fall back to a
    // text of its own.
    for (const Case& c : {Case{{Payload("Hexes")}, "Hexes"}, Case{{}, "Ready to roll?"}}) {
        SCOPED_TRACE(c.shown);
        WindowManager::Open(WindowId::GAME_OPEN, c.values);
        GameOpenWindow* w = Shown<GameOpenWindow>(WindowId::GAME_OPEN);
        ASSERT_TRUE(w);
        const std::string text = w->view()->txtContent->text();
        EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        // The placeholder must be gone in both cases, also when there is no name to put in.
        EXPECT_EQ(text.find("{0}"), std::string::npos) << text;
        // The second tap lands where the button was and must do no harm.
        TapTwice(w->view()->btnOk);
        RunFor(0.5);
        EXPECT_FALSE(Living(WindowId::GAME_OPEN));
    }
}

TEST_F(QuestionAndNoticeTest, TheShortNoticeShowsItsTextThenGoesByItself) {
    WindowManager::Open(WindowId::USE_TIP_EFFECT, {Payload("+3")});
    UseTipEffectWindow* w = Shown<UseTipEffectWindow>(WindowId::USE_TIP_EFFECT);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->view()->txtContent->text(), "+3");
    // Together with the 0.2 s spent in Shown this is about 0.7 s, when the notice must still be
    // there; after 2.0 s more it must be gone.
    RunFor(0.5);
    EXPECT_TRUE(Living(WindowId::USE_TIP_EFFECT)) << "still showing";
    RunFor(2.0);
    EXPECT_FALSE(Living(WindowId::USE_TIP_EFFECT));
    // Another one can follow at once.
    WindowManager::Open(WindowId::USE_TIP_EFFECT);
    w = Shown<UseTipEffectWindow>(WindowId::USE_TIP_EFFECT);
    ASSERT_TRUE(w);
    // Opened without a value, it must not show the "+3" of the notice before it.
    EXPECT_EQ(w->view()->txtContent->text(), "+1") << "the designed text";
    RunFor(2.5);
    EXPECT_FALSE(Living(WindowId::USE_TIP_EFFECT));
}

}  // namespace
}  // namespace game::test
