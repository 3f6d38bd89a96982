// Controllers and gears: a page change shows, moves, sizes, recolours, retexts and
// re-looks the children bound to it; the designed state comes back on the other page.
#include "engine/core/Log.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

TEST_F(UiTest, PageChangeAppliesEveryGearAndBack) {
    auto main = NewMain();
    Controller* state = main->GetController("gameState");
    GObject* start = main->GetChild("btnStart");
    GObject* bar = main->GetChild("bar");
    GObject* level = main->GetChild("textLevelNum");
    // Fatal, because the checks after the return to this page take it as the designed state.
    ASSERT_EQ(state->selectedIndex(), 0);
    EXPECT_TRUE(start->internalVisible());
    // A copy, so it keeps the designed text while the gear replaces the label's own.
    const std::string designedText = level->text();

    state->SetSelectedIndex(1);
    EXPECT_EQ(state->selectedPage(), "racing");
    EXPECT_FALSE(start->internalVisible());
    EXPECT_TRUE(start->visible());  // its own flag is untouched: the gear hides it
    EXPECT_EQ(bar->position(), Vec2(0, 100));
    EXPECT_EQ(bar->size(), Vec2(200, 30));
    EXPECT_FLOAT_EQ(bar->alpha(), 0.5f);
    EXPECT_TRUE(bar->grayed());
    EXPECT_FALSE(bar->touchable());
    EXPECT_EQ(level->text(), "Go!");

    // Selecting by name takes the same route back: "start" is page 0, so previousIndex is now 1.
    // Each property must return to its designed value instead of keeping the one from "racing".
    state->SetSelectedPage("start");
    EXPECT_EQ(state->previousIndex(), 1);
    EXPECT_TRUE(start->internalVisible());
    EXPECT_EQ(bar->position(), Vec2(0, 0));
    EXPECT_EQ(bar->size(), Vec2(100, 20));
    EXPECT_FLOAT_EQ(bar->alpha(), 1);
    EXPECT_FALSE(bar->grayed());
    EXPECT_TRUE(bar->touchable());
    EXPECT_EQ(level->text(), designedText);
}

TEST_F(UiTest, ColourGearOfANestedButtonFollowsItsPress) {
    auto main = NewMain();
    GButton* start = main->GetChild("btnStart")->asButton();
    // This child follows the button's own controller, named "button", and not the gameState
    // controller of the outer component.
    GObject* bg = start->GetChild("bg");
    const Color up = bg->color();
    EventContext ctx;
    start->DispatchEvent(EventType::TouchBegin, ctx);
    EXPECT_EQ(start->GetController("button")->selectedPage(), "down");
    Color down;
    ParseColor("#D08000", down);
    EXPECT_EQ(bg->color(), down);
    // A fresh context, so nothing the press left in the first one can affect the release.
    EventContext end;
    start->DispatchEvent(EventType::TouchEnd, end);
    EXPECT_EQ(bg->color(), up);
}

TEST_F(UiTest, OnChangedFiresOnceOnRealChangesOnly) {
    auto main = NewMain();
    Controller* state = main->GetController("gameState");
    int calls = 0;
    state->onChanged.Add([&] { ++calls; });
    state->SetSelectedIndex(0);  // already there
    EXPECT_EQ(calls, 0);
    state->SetSelectedIndex(1);
    EXPECT_EQ(calls, 1);
    // Both requests below name pages that do not exist (valid indexes are 0 and 1). Each must log
    // a warning, keep page 1 and leave `calls` at 1.
    LogCapture log;
    state->SetSelectedIndex(5);
    state->SetSelectedPage("paused");
    EXPECT_EQ(state->selectedIndex(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "Controller gameState: no page 5 (it has 2)"));
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "Controller gameState: no page named \"paused\""));
}

TEST_F(UiTest, HandlerThatDisposesTheComponentOnPageChange) {
    GComponent* main = MainOnRoot();
    // Tells whether the component is still alive; after the page change the raw pointers `main`
    // and `state` must not be used.
    UIRef<GComponent> ref(main);
    Controller* state = main->GetController("gameState");
    bool later = false;
    // Disposes the controller's owner while that controller is still calling its handlers. The
    // handler added next must then be skipped, and SetSelectedIndex must still return normally.
    state->onChanged.Add([main] { main->Dispose(); });
    state->onChanged.Add([&] { later = true; });
    state->SetSelectedIndex(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(later);  // the controller went with its component
    EXPECT_EQ(GRoot::inst().numChildren(), 0);
}

}  // namespace
}  // namespace engine::ui
