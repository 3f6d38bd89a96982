// Lists: the item renderer over numItems, selection by click, scrolling an item into
// view, and a virtual list that only makes the items that show.
#include <set>

#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

class ListTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        main = MainOnRoot();
        list = main->GetChild("lstItems")->asList();
        ASSERT_NE(list, nullptr);
    }
    GComponent* main = nullptr;
    GList* list = nullptr;
};

TEST_F(ListTest, RendererFillsEachItem) {
    list->itemRenderer = [](int i, GObject* item) { item->SetText("row " + std::to_string(i)); };
    list->SetNumItems(5);
    ASSERT_EQ(list->numChildren(), 5);
    EXPECT_EQ(list->GetChildAt(3)->text(), "row 3");
    EXPECT_EQ(list->GetChildAt(1)->y(), 64);  // 60 high, 4 apart
    list->SetNumItems(2);
    EXPECT_EQ(list->numChildren(), 2);
    list->SetNumItems(4);  // items come back from the pool, rendered again
    EXPECT_EQ(list->GetChildAt(3)->text(), "row 3");
}

TEST_F(ListTest, ClickSelectsAndReportsTheItem) {
    list->SetNumItems(3);
    int clickedIndex = -1;
    list->onClickItem.Add([&](EventContext& c) { clickedIndex = list->GetChildIndex(c.data); });
    Tap(list->GetChildAt(1)->LocalToGlobal({150, 30}));
    EXPECT_EQ(clickedIndex, 1);
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_TRUE(list->GetChildAt(1)->asButton()->selected());
    list->SetSelectedIndex(2);
    EXPECT_FALSE(list->GetChildAt(1)->asButton()->selected());
    EXPECT_TRUE(list->GetChildAt(2)->asButton()->selected());
}

TEST_F(ListTest, ScrollToViewBringsAnItemInside) {
    list->SetNumItems(10);  // 10 * 64 - 4 = 636 long, 180 shown
    list->ScrollToView(5);  // 320..380
    EXPECT_FLOAT_EQ(list->scrollPosition(), 200);
    list->ScrollToView(1);  // 64..124: scrolls back up to it
    EXPECT_FLOAT_EQ(list->scrollPosition(), 64);
    list->ScrollToView(9);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 636 - 180);
    // Clipped: an item scrolled out of view is not hit.
    int clicks = 0;
    list->onClickItem.Add([&] { ++clicks; });
    Tap(list->LocalToGlobal({150, -10}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ListTest, VirtualListMakesOnlyVisibleItems) {
    std::set<int> rendered;
    list->itemRenderer = [&](int i, GObject* item) {
        rendered.insert(i);
        item->SetText(std::to_string(i));
    };
    list->SetVirtual();
    list->SetNumItems(1000);
    EXPECT_LE(list->numChildren(), 5);  // 180 / 64, plus one partly shown
    EXPECT_EQ(rendered, (std::set<int>{0, 1, 2, 3}));
    list->ScrollToView(500);
    const int child = list->ItemIndexToChildIndex(500);
    ASSERT_GE(child, 0);
    EXPECT_EQ(list->GetChildAt(child)->text(), "500");
    EXPECT_EQ(list->ChildIndexToItemIndex(child), 500);
    EXPECT_LE(list->numChildren(), 5);
    EXPECT_EQ(list->ItemIndexToChildIndex(0), -1);
    // A click on a reused item reports its item index.
    int index = -1;
    list->onClickItem.Add([&](EventContext& c) { index = list->ChildIndexToItemIndex(list->GetChildIndex(c.data)); });
    Tap(list->GetChildAt(child)->LocalToGlobal({150, 30}));
    EXPECT_EQ(index, 500);
    EXPECT_EQ(list->selectedIndex(), 500);
}

}  // namespace
}  // namespace engine::ui
