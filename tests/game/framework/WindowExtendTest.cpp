// WindowExtend: layout in the root, the modal layer, the close button, the back key, and
// the show and hide animations on simulated frames.
#include <cmath>

#include "engine/ui/GGraph.h"
#include "engine/ui/GRoot.h"
#include "tests/game/framework/WindowFixture.h"

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::ui::GObject;

// Adds nothing itself, but gives these tests their own suite name and the two parameterised
// fixtures below a common base.
class WindowExtendTest : public WindowTest {};

// The dialog is 301 wide on purpose: an odd width leaves half a pixel to cut. After the resize the
// same rule gives (800 - 301) / 2 = 249.5, cut to 249, and (1336 - 200) / 2 = 568, without the
// window being opened again.
TEST_F(WindowExtendTest, ACentredWindowIsPlacedOnWholePixelsAndStaysCentred) {
    Reg(WindowId::ASK, "Dialog");
    WindowExtend* w = WindowManager::Open(WindowId::ASK);
    EXPECT_EQ(w->width(), 301);
    EXPECT_EQ(w->x(), 169);  // (640 - 301) / 2 = 169.5, truncated
    EXPECT_EQ(w->y(), 468);  // (1136 - 200) / 2
    Root().SetSize(800, 1336);  // a wider, taller screen
    EXPECT_EQ(w->x(), 249);
    EXPECT_EQ(w->y(), 568);
}

// The fit type has to be set through setup, which runs in the constructor, because Open lays the
// window out before it returns. The window then takes the root's size at each resize, not just at
// opening.
TEST_F(WindowExtendTest, AFullScreenWindowFollowsTheRootAndDropsTheNotchStrip) {
    TestWindow::setup = [](TestWindow& w) { w.fitType = FitScreen::FullScreen; };
    Reg(WindowId::LOBBY, "Page");
    WindowExtend* w = WindowManager::Open(WindowId::LOBBY);
    ASSERT_NE(w->frame(), nullptr);
    GObject* bangs = w->frame()->asCom()->GetChild("imgBangs");
    ASSERT_NE(bangs, nullptr);
    // The strip stays in the frame with no height, so looking it up by name still works.
    EXPECT_EQ(bangs->height(), 0);
    EXPECT_EQ(w->position(), (engine::ui::Vec2{0, 0}));
    Root().SetSize(720, 1280);
    EXPECT_EQ(w->width(), 720);
    EXPECT_EQ(w->height(), 1280);
}

// The warning does not stop the opening: the window still comes up, at x 0 where a centred one
// would be at 169.
TEST_F(WindowExtendTest, NoFitTypeIsWarnedAndLeavesTheWindowWhereItIs) {
    TestWindow::setup = [](TestWindow& w) { w.fitType = FitScreen::None; };
    Reg(WindowId::ASK, "Dialog");
    LogCapture log;
    WindowExtend* w = WindowManager::Open(WindowId::ASK);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "@WindowExtend unhandle fitType None"));
    EXPECT_EQ(w->x(), 0);
    // A centred dialog's notch strip is kept (only full-screen windows drop it).
    TestWindow::setup = nullptr;
    Reg(WindowId::CONFIRM, "Page");
    WindowExtend* page = WindowManager::Open(WindowId::CONFIRM);
    EXPECT_EQ(page->frame()->asCom()->GetChild("imgBangs")->height(), 40);
}

TEST_F(WindowExtendTest, TheFramesCloseButtonClosesTheWindow) {
    Reg(WindowId::ASK, "Dialog");
    // The tap destroys the window, so a plain pointer would dangle. The reference turns false
    // instead and can be tested afterwards.
    engine::ui::UIRef<WindowExtend> w(WindowManager::Open(WindowId::ASK));
    GObject* btn = w->frame()->asCom()->GetChild("btnClose");
    ASSERT_NE(btn, nullptr);
    // Goes through the root as a real press and release would, so it also proves that nothing
    // covers the button.
    TapCentreOf(btn);
    EXPECT_FALSE(w);
    EXPECT_FALSE(WindowManager::IsOpened(WindowId::ASK));
}

// The layer is a child of the window, so its position is relative to the window and has to be
// negative to reach the root's corner. Across, (301 - 640) / 2 = -169.5, and with the window at
// 169 that lands on -0.5 globally, the half pixel lost when the window was placed. Down, -468 and
// 468 cancel out exactly.
TEST_F(WindowExtendTest, TheModalLayerCoversTheRootUnderTheWindow) {
    TestWindow::setup = [](TestWindow& w) {
        w.useModal = true;
        w.modalAlpha = 0.6f;
    };
    Reg(WindowId::ASK, "Dialog");
    WindowExtend* w = WindowManager::Open(WindowId::ASK);
    engine::ui::GGraph* layer = w->modalLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(w->GetChildAt(0), layer);  // the window's bottom child
    EXPECT_EQ(layer->name, "ModalLayer");
    EXPECT_EQ(layer->size(), (engine::ui::Vec2{640, 1136}));
    EXPECT_FLOAT_EQ(layer->x(), (301 - 640) * 0.5f);
    EXPECT_FLOAT_EQ(layer->y(), (200 - 1136) * 0.5f);
    EXPECT_EQ(layer->LocalToGlobal({0, 0}), (engine::ui::Vec2{-0.5f, 0}));  // covers the root
    EXPECT_FLOAT_EQ(layer->color().a, 0.6f);
    EXPECT_EQ(layer->color().r, 0);

    // A taller screen: the layer grows with the root and stays centred on the window.
    Root().SetSize(640, 1336);
    // Only the height changed. The window moved down to 568 and the layer's offset became -568, so
    // its top is still at the root's top.
    EXPECT_EQ(layer->height(), 1336);
    EXPECT_FLOAT_EQ(layer->y(), (200 - 1336) * 0.5f);

    // A click on it does not close a window that does not ask for it, and takes the touch.
    Tap({10, 10});
    EXPECT_TRUE(w->isShowing());
    // The layer is the topmost hit outside the dialog, so nothing behind the window receives the
    // touch.
    EXPECT_EQ(Root().HitTestAt({10, 10}), layer);
}

// Because the window only hides, the pointer w stays valid after the tap and the manager still
// counts it as opened. The second Open must return the same object with a new layer, and the
// second tap proves that the click handler was attached to that one too.
TEST_F(WindowExtendTest, AClickOnTheModalLayerClosesWhenAskedAndReShowBuildsItAgain) {
    TestWindow::setup = [](TestWindow& w) {
        w.useModal = true;
        w.closeWhenClickModal = true;
        w.onlyHideWhenClose = true;
    };
    Reg(WindowId::ASK, "Dialog");
    WindowExtend* w = WindowManager::Open(WindowId::ASK);
    // This point lies outside the dialog, which starts at x 169 and y 468, so the tap reaches the
    // layer.
    Tap({10, 10});
    EXPECT_FALSE(w->isShowing());
    EXPECT_EQ(w->modalLayer(), nullptr);  // released on hide
    EXPECT_TRUE(WindowManager::IsOpened(WindowId::ASK));

    EXPECT_EQ(WindowManager::Open(WindowId::ASK), w);
    ASSERT_NE(w->modalLayer(), nullptr);
    Tap({10, 10});
    EXPECT_FALSE(w->isShowing());
}

// One key press closes at most one window. Both windows allow it, but only LANGUE, opened last,
// goes.
TEST_F(WindowExtendTest, TheBackKeyClosesOnlyTheTopWindowThatAllowsIt) {
    TestWindow::setup = [](TestWindow& w) { w.closeWhenEscape = true; };
    Reg(WindowId::SETTING, "Dialog");
    Reg(WindowId::LANGUE, "Panel");
    engine::ui::UIRef<WindowExtend> setting(WindowManager::Open(WindowId::SETTING));
    engine::ui::UIRef<WindowExtend> langue(WindowManager::Open(WindowId::LANGUE));
    // The key is polled during a frame, so each step needs one. This one has no press and guards
    // against windows closing by themselves.
    Frame();
    EXPECT_TRUE(setting && langue);  // no key, nothing closes

    input_->Back();
    Frame();
    EXPECT_FALSE(langue);
    // Fatal on failure, since the next line goes through the reference.
    ASSERT_TRUE(setting);
    EXPECT_TRUE(setting->isShowing());

    // A top window that ignores the key shields the one below it.
    TestWindow::setup = nullptr;
    Reg(WindowId::RATE_US, "Panel");
    engine::ui::UIRef<WindowExtend> rate(WindowManager::Open(WindowId::RATE_US));
    input_->Back();
    Frame();
    EXPECT_TRUE(setting && rate);

    // Closing through the manager does not depend on the escape setting. With the shield gone, the
    // same key reaches SETTING again.
    WindowManager::Close(WindowId::RATE_US);
    input_->Back();
    Frame();
    EXPECT_FALSE(setting);
}

// The hooks are static, so one assignment observes windows of any id: two openings and one close
// are counted across ASK and CONFIRM.
TEST_F(WindowExtendTest, OpenAndCloseHooksAndEventsFire) {
    int opens = 0, closes = 0;
    WindowExtend::calleeWindowOpen = [&opens] { ++opens; };
    WindowExtend::calleeWindowClose = [&closes] { ++closes; };
    Reg(WindowId::ASK, "Dialog");
    Reg(WindowId::CONFIRM, "Panel");
    WindowManager::Open(WindowId::ASK);
    WindowManager::Open(WindowId::CONFIRM);
    WindowManager::Close(WindowId::ASK);
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(closes, 1);
}

// --- animations on simulated time -------------------------------------------------------

struct FadeInCase {
    FadeInType type;
    // The offsets in the table are the root's size, 640 by 1136, not the dialog's, so a sliding
    // pane starts completely off the screen.
    float x, y, scale;  // where the content pane starts
};

class FadeInTest : public WindowExtendTest, public ::testing::WithParamInterface<FadeInCase> {};

// Checks the animation at its start, midway and after its end. Callers may treat the window as
// opened from the first moment, but the content must refuse touches until OnShown, or a player
// could press a button that is still moving.
TEST_P(FadeInTest, TheContentMovesInWhileTheWindowFadesInThenTakesTouches) {
    const FadeInCase c = GetParam();
    // Captures the case by value because setup is static and can outlive this local.
    TestWindow::setup = [c](TestWindow& w) { w.fadeInType = c.type; };
    Reg(WindowId::ASK, "Dialog");
    int opened = 0;
    // The cast is needed to read shownCount, which only the test class has.
    auto* w = dynamic_cast<TestWindow*>(WindowManager::Open(WindowId::ASK, [&opened] { ++opened; }));
    auto* pane = w->contentPane();
    // Opened as soon as the animation starts; shown (touchable) when it ends.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(WindowManager::IsOpened(WindowId::ASK));
    EXPECT_EQ(w->alpha(), 0);
    EXPECT_FALSE(pane->touchable());
    EXPECT_EQ(pane->x(), c.x);
    EXPECT_EQ(pane->y(), c.y);
    EXPECT_EQ(pane->scaleX(), c.scale);
    // Scaling from 0 needs a centred pivot, or the pane would grow out of its top left corner.
    if (c.type == FadeInType::ScaleIn) {
        EXPECT_EQ(pane->pivot(), (engine::ui::Vec2{0.5f, 0.5f}));
    }

    // RunFor works in whole frames of 1/45 s and rounds up: 12 frames here, about 0.27 s.
    RunFor(0.25);
    EXPECT_GT(w->alpha(), 0.5f);  // quartic ease-out: well past half way
    EXPECT_LT(w->alpha(), 1.0f);
    EXPECT_EQ(w->shownCount, 0);
    EXPECT_FALSE(pane->touchable());
    // On its way home (the back-out ease may overshoot, never stays at the start).
    EXPECT_NE(pane->x() * 1000 + pane->y() + pane->scaleX(), c.x * 1000 + c.y + c.scale);

    // Another 14 frames bring the total to about 0.58 s, past the end of the fade. The final
    // values are compared exactly, because the last step must land on them and not merely close
    // by.
    RunFor(0.3);
    EXPECT_EQ(w->alpha(), 1);
    EXPECT_EQ(pane->position(), (engine::ui::Vec2{0, 0}));
    EXPECT_EQ(pane->scaleX(), 1);
    EXPECT_TRUE(pane->touchable());
    EXPECT_EQ(w->shownCount, 1);
}

// The name tells the side the content comes from: UpIn starts above the screen at -1136 and moves
// down, LeftIn starts at -640 and moves right.
INSTANTIATE_TEST_SUITE_P(Types, FadeInTest,
                         ::testing::Values(FadeInCase{FadeInType::ScaleIn, 0, 0, 0},
                                           FadeInCase{FadeInType::UpIn, 0, -1136, 1},
                                           FadeInCase{FadeInType::DownIn, 0, 1136, 1},
                                           FadeInCase{FadeInType::LeftIn, -640, 0, 1},
                                           FadeInCase{FadeInType::RightIn, 640, 0, 1}));

struct FadeOutCase {
    FadeOutType type;
    // Just the sign counts, and 0 means that the pane must not move along that axis.
    float dx, dy;       // direction the content pane moves (signs)
    bool shrinks;       // scale goes down
    bool paneFades;     // the content pane's own alpha goes down
};

class FadeOutTest : public WindowExtendTest, public ::testing::WithParamInterface<FadeOutCase> {};

// Closing with an animation is not immediate: the window stays alive, shown and marked as closing
// until the fade ends, and only then is it destroyed. That is why the pane can still be fetched
// after Close, while touches on it are refused at once.
TEST_P(FadeOutTest, TheContentLeavesThenTheWindowIsGone) {
    const FadeOutCase c = GetParam();
    TestWindow::setup = [c](TestWindow& w) { w.fadeOutType = c.type; };
    Reg(WindowId::ASK, "Dialog");
    engine::ui::UIRef<WindowExtend> w(WindowManager::Open(WindowId::ASK));
    WindowManager::Close(WindowId::ASK);
    auto* pane = w->contentPane();
    EXPECT_FALSE(pane->touchable());
    // Nine frames, 0.2 s, which is still inside the fade. The seven frames further down bring it
    // to about 0.36 s, past its end.
    RunFor(0.2);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isShowing());
    EXPECT_TRUE(WindowManager::IsClosing(WindowId::ASK));
    EXPECT_LT(w->alpha(), 1.0f);
    // Comparing two conditions checks both outcomes. For LeftOut x must be below -1 and not above
    // 1; for UpOut, with dx 0, both must be false, so any sideways drift fails as well.
    EXPECT_EQ(pane->x() > 1, c.dx > 0);
    EXPECT_EQ(pane->x() < -1, c.dx < 0);
    EXPECT_EQ(pane->y() > 1, c.dy > 0);
    EXPECT_EQ(pane->y() < -1, c.dy < 0);
    EXPECT_EQ(pane->scaleX() < 0.99f, c.shrinks);
    EXPECT_EQ(pane->alpha() < 0.99f, c.paneFades);

    RunFor(0.15);
    EXPECT_FALSE(w);
    EXPECT_FALSE(WindowManager::IsClosing(WindowId::ASK));
    // Losing the window object is not enough, as the root must not keep a child for it either.
    EXPECT_EQ(WindowsOnRoot(), 0);
}

INSTANTIATE_TEST_SUITE_P(Types, FadeOutTest,
                         ::testing::Values(FadeOutCase{FadeOutType::ScaleOut, 0, 0, true, false},
                                           FadeOutCase{FadeOutType::UpOut, 0, -1, false, false},
                                           FadeOutCase{FadeOutType::DownOut, 0, 1, false, false},
                                           FadeOutCase{FadeOutType::LeftOut, -1, 0, false, false},
                                           FadeOutCase{FadeOutType::RightOut, 1, 0, false, false},
                                           FadeOutCase{FadeOutType::AlphaOut, 0, 0, false, true}));

// The hide animation leaves the pane moved down, the window faded and touches off. Since the same
// object is shown again, all of that has to be put back, or the window would come up invisible or
// dead to touches. There is no show animation here, so the values must be right as soon as Open
// returns.
TEST_F(WindowExtendTest, AWindowHiddenAfterItsHideAnimationShowsAgainAsDesigned) {
    TestWindow::setup = [](TestWindow& w) {
        w.fadeOutType = FadeOutType::DownOut;
        w.onlyHideWhenClose = true;
    };
    Reg(WindowId::ASK, "Dialog");
    WindowExtend* w = WindowManager::Open(WindowId::ASK);
    w->Close(true);
    RunFor(0.4);
    ASSERT_FALSE(w->isShowing());
    RunFor(0.1);  // any tween left over must not touch the hidden window
    EXPECT_EQ(WindowManager::Open(WindowId::ASK), w);
    EXPECT_EQ(w->alpha(), 1);
    EXPECT_EQ(w->contentPane()->position(), (engine::ui::Vec2{0, 0}));
    EXPECT_TRUE(w->contentPane()->touchable());
}

// The two numbers differ so that each warning proves which field it printed. Both warnings are
// expected straight after Open and Close, before any frame has run.
TEST_F(WindowExtendTest, AnUnknownAnimationTypeIsWarned) {
    TestWindow::setup = [](TestWindow& w) {
        w.fadeInType = static_cast<FadeInType>(42);
        w.fadeOutType = static_cast<FadeOutType>(43);
    };
    Reg(WindowId::ASK, "Dialog");
    LogCapture log;
    WindowManager::Open(WindowId::ASK);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "@WindowExtend->DoShowAnimation un handele FadeInType:42"));
    // Lets the show phase finish first, so that the close is tested on a settled window.
    RunFor(0.6);
    WindowManager::Close(WindowId::ASK);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "@WindowExtend->DoHideAnimation un handele fadeOutType:43"));
    RunFor(0.4);
    EXPECT_EQ(WindowsOnRoot(), 0);  // the window still goes after the fade
}

// The animation types belong to the window, but the durations are static, so one window asking for
// this set changes the timing of all others as well. The first run is 19 frames, about 0.42 s and
// short of 0.46. Four more make about 0.51 s, so OnShown has to fall between the two checks.
TEST_F(WindowExtendTest, TheStandScaleSetChangesTheDurationsOfEveryWindow) {
    TestWindow::setup = [](TestWindow& w) { w.UseStandScaleFadeAnm(); };
    Reg(WindowId::ASK, "Dialog");
    auto* w = dynamic_cast<TestWindow*>(WindowManager::Open(WindowId::ASK));
    EXPECT_EQ(w->fadeInType, FadeInType::ScaleIn);
    EXPECT_EQ(w->fadeOutType, FadeOutType::ScaleOut);
    EXPECT_FLOAT_EQ(WindowExtend::fadeInDuration, 0.46f);
    EXPECT_FLOAT_EQ(WindowExtend::fadeOutDuration, 0.36f);
    RunFor(0.42);
    EXPECT_EQ(w->shownCount, 0);
    RunFor(0.08);
    EXPECT_EQ(w->shownCount, 1);
}

}  // namespace
}  // namespace game::test
