// The root: content scale on screens of other shapes, relations following a resize,
// coordinate helpers, text layout (markup, direction) and the draw list.
#include "engine/ui/UBBParser.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

struct ScreenCase {
    float w, h;
    float scale;
    Vec2 rootSize;
};

class ScreenTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenTest, RootFitsTheDesignAndFollowsTheScreen) {
    const ScreenCase& c = GetParam();
    GComponent* main = MainOnRoot();
    main->SetSize(GRoot::inst().width(), GRoot::inst().height());
    main->AddRelation(&GRoot::inst(), RelationType::Size);
    GObject* frame = main->GetChild("frame");
    GObject* start = main->GetChild("btnStart");
    GRoot::inst().SetScreenSize(c.w, c.h);
    EXPECT_NEAR(GRoot::inst().contentScaleFactor(), c.scale, 1e-4);
    EXPECT_NEAR(GRoot::inst().width(), c.rootSize.x, 1e-2);
    EXPECT_NEAR(GRoot::inst().height(), c.rootSize.y, 1e-2);
    EXPECT_NEAR(frame->width(), c.rootSize.x, 1e-2);  // the full-screen frame follows
    EXPECT_NEAR(frame->height(), c.rootSize.y, 1e-2);
    // Centred horizontally, kept at its distance from the bottom.
    EXPECT_NEAR(start->x() + start->width() / 2, c.rootSize.x / 2, 1e-2);
    EXPECT_NEAR(c.rootSize.y - start->y(), 1136 - 900, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTest,
                         ::testing::Values(ScreenCase{640, 1136, 1, {640, 1136}},
                                           ScreenCase{1080, 2340, 1.6875f, {640, 1386.667f}},
                                           ScreenCase{1536, 2048, 1.802817f, {852, 1136}}));

TEST_F(UiTest, GlobalAndLocalCoordinatesInvertEachOther) {
    GComponent* main = MainOnRoot();
    main->SetXY(10, 20);
    GObject* needle = main->GetChild("needle");  // at 300,500, pivot centre, rotated -60
    Vec2 centre = needle->LocalToGlobal({32, 32});
    EXPECT_NEAR(centre.x, 10 + 300 + 32, 1e-3);  // rotation turns about the pivot
    EXPECT_NEAR(centre.y, 20 + 500 + 32, 1e-3);
    Vec2 back = needle->GlobalToLocal(needle->LocalToGlobal({5, 7}));
    EXPECT_NEAR(back.x, 5, 1e-3);
    EXPECT_NEAR(back.y, 7, 1e-3);
    needle->SetPivot(0.5f, 0.5f, true);  // as anchor: x, y place the centre
    EXPECT_NEAR(needle->LocalToGlobal({32, 32}).x, 10 + 300, 1e-3);
}

TEST_F(UiTest, TextLayoutWithMarkupAndDirection) {
    GTextField t;
    t.SetSize(200, 100);
    t.SetFontSize(20);  // 10 px a glyph in the headless measurer, 25 px a line
    t.SetUBBEnabled(true);
    t.SetText("ab[color=#FF0000]cd[/color][br]efg");
    const auto& runs = t.Layout();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].run.text, "cd");
    EXPECT_EQ(runs[1].run.color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(runs[1].box.x, 20);
    EXPECT_FLOAT_EQ(runs[2].box.y, 25);
    EXPECT_FLOAT_EQ(t.textWidth(), 40);

    t.SetDirection(TextDirection::RightToLeft);  // left alignment mirrors to the right
    const auto& rtl = t.Layout();
    EXPECT_FLOAT_EQ(rtl[0].box.x, 200 - 20);  // the first run reads from the right edge
    EXPECT_FLOAT_EQ(rtl[1].box.x, 200 - 40);

    // A parser of the game's own: [br] becomes a visible marker.
    auto parser = std::make_shared<UBBParser>();
    parser->SetTagHandler("br", [](UBBParser::State& s, bool closing, std::string_view) {
        if (!closing) s.Emit("|");
    });
    UIConfig::SetUBBParser(parser);
    GTextField u;
    u.SetUBBEnabled(true);
    u.SetAutoSize(AutoSizeType::Both);
    u.SetText("a[br]b");
    ASSERT_EQ(u.Layout().size(), 1u);
    EXPECT_EQ(u.Layout()[0].run.text, "a|b");
    EXPECT_FLOAT_EQ(u.width(), 36);  // auto-sized: 3 glyphs of 12 px at the default 24
}

TEST_F(UiTest, WrapsAtWordsInsideTheWidth) {
    GTextField t;
    t.SetSize(100, 100);
    t.SetFontSize(20);
    t.SetText("aaaa bbbb cc");
    const auto& runs = t.Layout();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].run.text, "aaaa bbbb ");
    EXPECT_EQ(runs[1].run.text, "cc");
}

TEST_F(UiTest, DrawListInPaintersOrderWithInheritedAlphaAndClip) {
    GComponent* main = MainOnRoot();
    main->SetAlpha(0.5f);
    main->GetChild("lstItems")->asList()->SetNumItems(4);
    GGraph* holder = main->GetChild("holder")->asGraph();
    holder->SetNativeObject(std::make_unique<UINativeObject>());
    std::vector<UIDrawItem> items;
    GRoot::inst().CollectDrawItems(items);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].kind, UIDrawKind::Rect);  // the frame, at the back
    EXPECT_FLOAT_EQ(items[0].alpha, 0.5f);
    EXPECT_EQ(items[0].local, (Rect{0, 0, 640, 1136}));

    auto find = [&](UIDrawKind kind, auto pred) -> const UIDrawItem* {
        for (auto& i : items)
            if (i.kind == kind && pred(i)) return &i;
        return nullptr;
    };
    const UIDrawItem* level = find(UIDrawKind::Text, [](auto& i) { return i.text == "1"; });
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(level->fontSize, 40);
    const UIDrawItem* coin = find(UIDrawKind::Image, [](auto& i) { return i.texture == "Texture/ui_sample"; });
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->source, (Rect{0, 0, 64, 64}));
    const UIDrawItem* poly = find(UIDrawKind::Polygon, [](auto&) { return true; });
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(poly->points.size(), 3u);
    EXPECT_NEAR(poly->color.a, 128 / 255.f, 1e-4);
    EXPECT_NE(find(UIDrawKind::NativeObject, [&](auto& i) { return i.native == holder->nativeObject(); }), nullptr);
    // List items are clipped to the list's box (170,600 300x180 on the root).
    const UIDrawItem* row = find(UIDrawKind::Text, [](auto& i) { return i.text == "item"; });
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->clip, (Rect{170, 600, 300, 180}));
    // The button hidden by its gear draws nothing.
    main->GetController("gameState")->SetSelectedIndex(1);
    GRoot::inst().CollectDrawItems(items);
    EXPECT_EQ(find(UIDrawKind::Text, [](auto& i) { return i.text == "Start"; }), nullptr);
}

}  // namespace
}  // namespace engine::ui
