// Input routing: hit testing through touchable flags, touch begin/end and click bubbling
// with stopPropagation, roll-over, handlers that dispose or change listeners during the
// dispatch, the modal layer under a modal window and the modal wait pane.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

class InputTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        main = MainOnRoot();
        start = main->GetChild("btnStart")->asButton();
        startCentre = start->LocalToGlobal({100, 40});
    }
    GComponent* main = nullptr;
    GButton* start = nullptr;
    Vec2 startCentre;
};

TEST_F(InputTest, ClickBubblesFromTheDeepestObjectToTheRoot) {
    std::vector<std::string> order;
    start->onTouchBegin.Add([&](EventContext& c) { order.push_back("begin:" + c.initiator->name); });
    start->onClick.Add([&](EventContext& c) { order.push_back("btn:" + c.initiator->name + ":" + c.sender->name); });
    main->onClick.Add([&](EventContext& c) { order.push_back("main:" + c.sender->name); });
    start->onTouchEnd.Add([&] { order.push_back("end"); });
    Tap(startCentre);
    // The title text is the deepest object hit; the click goes to the object holding
    // both ends of the touch, the title, and bubbles through the button and the frame.
    EXPECT_EQ(order, (std::vector<std::string>{"begin:title", "end", "btn:title:btnStart", "main:Main"}));
}

// A touch area drawn with no colour (a full-screen input mask) takes touches like any
// shape but gives the renderer nothing to draw; a faint fill or an outline is drawn.
TEST_F(InputTest, ASeeThroughShapeTakesTouchesAndDrawsNothing) {
    struct Case {
        Color fill;
        float lineSize;
        Color line;
        bool drawn;
    } cases[] = {
        {{0, 0, 0, 0}, 0, {0, 0, 0, 1}, false},
        {{0, 0, 0, 0}, 2, {0, 0, 0, 0}, false},
        {{0, 0, 0, 0}, 2, {1, 0, 0, 1}, true},
        {{0, 0, 0, 0.01f}, 0, {0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fill alpha " << c.fill.a << ", line " << c.lineSize << " alpha " << c.line.a);
        auto owned = std::make_unique<GGraph>();
        owned->DrawRect(100, 100, c.lineSize, c.line, c.fill);
        owned->SetXY(700, 0);
        GGraph* mask = GRoot::inst().AddChild(std::move(owned));
        int touches = 0;
        mask->onTouchBegin.Add([&] { ++touches; });
        Tap(mask->LocalToGlobal({50, 50}));
        EXPECT_EQ(touches, 1);
        std::vector<UIDrawItem> items;
        GRoot::inst().CollectDrawItems(items);
        const Vec2 corner = mask->LocalToGlobal({0, 0});
        const bool drawn = std::any_of(items.begin(), items.end(), [&](const UIDrawItem& item) {
            return item.kind == UIDrawKind::Rect && item.transform.Apply({0, 0}).x == corner.x &&
                   item.transform.Apply({0, 0}).y == corner.y;
        });
        EXPECT_EQ(drawn, c.drawn);
        mask->Dispose();
    }
}

TEST_F(InputTest, StopPropagationKeepsParentsOut) {
    int parent = 0;
    start->onClick.Add([](EventContext& c) { c.StopPropagation(); });
    main->onClick.Add([&] { ++parent; });
    Tap(startCentre);
    EXPECT_EQ(parent, 0);
}

TEST_F(InputTest, NoClickWhenTheTouchEndsElsewhere) {
    int clicks = 0;
    start->onClick.Add([&] { ++clicks; });
    GRoot::inst().OnPointer(PointerAction::Down, startCentre);
    GRoot::inst().OnPointer(PointerAction::Up, {5, 1100});
    EXPECT_EQ(clicks, 0);
}

struct FlagCase {
    const char* what;
    void (*apply)(GButton*);
    bool clicked;
};

const FlagCase kFlagCases[] = {
    {"plain", [](GButton*) {}, true},
    {"untouchable", [](GButton* b) { b->SetTouchable(false); }, false},
    {"invisible", [](GButton* b) { b->SetVisible(false); }, false},
    {"grayed still clicks", [](GButton* b) { b->SetGrayed(true); }, true},
    {"hidden by its display gear", [](GButton* b) { b->parent()->GetController("gameState")->SetSelectedIndex(1); }, false},
};

class InputFlagTest : public InputTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(InputFlagTest, FlagsDecideWhatIsHit) {
    int clicks = 0;
    start->onClick.Add([&] { ++clicks; });
    GetParam().apply(start);
    Tap(startCentre);
    EXPECT_EQ(clicks, GetParam().clicked ? 1 : 0) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Flags, InputFlagTest, ::testing::ValuesIn(kFlagCases));

TEST_F(InputTest, ButtonClickPlaysItsSoundWhileInterfaceSoundsAreOn) {
    std::vector<std::string> played;
    UIConfig::playSound = [&](const std::string& s, float) { played.push_back(s); };
    Tap(startCentre);
    UIConfig::interfaceSoundsEnabled = false;
    Tap(startCentre);
    EXPECT_EQ(played, std::vector<std::string>{"Sound/button_click"});
}

TEST_F(InputTest, RollOverAndOut) {
    std::vector<std::string> seen;
    start->onRollOver.Add([&] { seen.push_back("over"); });
    start->onRollOut.Add([&] { seen.push_back("out"); });
    GRoot::inst().OnPointer(PointerAction::Move, startCentre);
    GRoot::inst().OnPointer(PointerAction::Move, startCentre + Vec2(3, 0));  // still inside
    GRoot::inst().OnPointer(PointerAction::Move, {5, 1100});
    EXPECT_EQ(seen, (std::vector<std::string>{"over", "out"}));
}

TEST_F(InputTest, HandlersMayDisposeAndChangeListenersDuringDispatch) {
    int later = 0, added = 0, parent = 0;
    UIRef<GButton> ref(start);
    int selfId = 0;
    selfId = start->onClick.Add([&] { start->onClick.Remove(selfId); });
    start->onClick.Add([&] { start->onClick.Add([&] { ++added; }); });
    start->onClick.Add([&] { start->Dispose(); });
    start->onClick.Add([&] { ++later; });
    main->onClick.Add([&] { ++parent; });
    Tap(startCentre);
    EXPECT_FALSE(ref);
    EXPECT_EQ(later, 0);   // the button was gone
    EXPECT_EQ(added, 0);   // added during the dispatch: not called by it
    EXPECT_EQ(parent, 0);  // the event left the tree with the button
    EXPECT_EQ(main->GetChild("btnStart"), nullptr);
    Tap(startCentre);      // and nothing is left to hit there but the frame
}

class PopupWindow : public Window {
public:
    int inits = 0, shown = 0, hidden = 0;

protected:
    void OnInit() override {
        ++inits;
        auto pane = UIPackage::CreateObject("Sample", "Popup");
        SetContentPane(std::unique_ptr<GComponent>(static_cast<GComponent*>(pane.release())));
        Center();
    }
    void OnShown() override { ++shown; }
    void OnHide() override { ++hidden; }
};

TEST_F(InputTest, ModalWindowBlocksWhatIsUnderIt) {
    int under = 0, close = 0;
    start->onClick.Add([&] { ++under; });
    auto* popup = static_cast<PopupWindow*>(GRoot::inst().ShowWindow(std::make_unique<PopupWindow>()));
    popup->modal = true;
    popup->Show();  // already shown: brought to front, modal layer placed
    ASSERT_NE(GRoot::inst().modalLayer(), nullptr);
    EXPECT_EQ(popup->inits, 1);
    EXPECT_EQ(popup->x(), 169);  // (640 - 301) / 2, truncated
    EXPECT_TRUE(popup->isTop());
    EXPECT_EQ(GRoot::inst().GetChildIndex(GRoot::inst().modalLayer()), GRoot::inst().GetChildIndex(popup) - 1);

    popup->contentPane()->GetChild("btnClose")->onClick.Add([&] { ++close; });
    Tap(startCentre);  // under the modal layer
    EXPECT_EQ(under, 0);
    GObject* btnClose = popup->contentPane()->GetChild("btnClose");
    Tap(btnClose->LocalToGlobal({10, 10}));
    EXPECT_EQ(close, 1);

    popup->Hide();
    EXPECT_EQ(popup->hidden, 1);
    EXPECT_EQ(GRoot::inst().modalLayer(), nullptr);
    Tap(startCentre);
    EXPECT_EQ(under, 1);

    popup->Show();  // a hidden window the root kept: shown again, not initialised again
    EXPECT_EQ(popup->inits, 1);
    EXPECT_EQ(popup->shown, 2);
    UIRef<Window> ref(popup);
    popup->Dispose();
    EXPECT_FALSE(ref);
    EXPECT_EQ(GRoot::inst().GetTopWindow(), nullptr);
}

TEST_F(InputTest, ModalWaitTakesEveryTouch) {
    int under = 0;
    start->onClick.Add([&] { ++under; });
    GRoot::inst().ShowModalWait();
    EXPECT_TRUE(GRoot::inst().modalWaiting());
    // A window shown meanwhile stays under the wait pane.
    GRoot::inst().ShowWindow(std::make_unique<PopupWindow>());
    EXPECT_EQ(GRoot::inst().GetChildAt(GRoot::inst().numChildren() - 1)->name, "ModalWaiting");
    Tap(startCentre);
    EXPECT_EQ(under, 0);
    GRoot::inst().CloseModalWait();
    EXPECT_FALSE(GRoot::inst().modalWaiting());
    Tap(startCentre);
    EXPECT_EQ(under, 1);
}

}  // namespace
}  // namespace engine::ui
