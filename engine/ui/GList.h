#pragma once
// GList: a scrolling column (or row) of items built from one item url. Set
// `itemRenderer`, then SetNumItems(n): the list makes n items and calls the renderer
// for each. A virtual list makes only the items that show (plus one), reusing them as
// it scrolls, and calls the renderer with the item index each time an item is reused.
// Clicking an item selects it (button items get `selected`) and fires onClickItem.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/GComponent.h"
#include "engine/ui/PackageItem.h"

namespace engine::ui {

class GList : public GComponent {
public:
    GList();

    std::string defaultItem;  // package url of the item component
    ListLayout layout = ListLayout::Column;
    float lineGap = 0;    // pixels between items of a column
    float columnGap = 0;  // pixels between items of a row
    bool selectable = true;
    std::function<void(int index, GObject* item)> itemRenderer;
    EventListener onClickItem;  // context.data is the item

    int numItems() const { return numItems_; }
    void SetNumItems(int count);
    // Makes the list virtual: from now on only visible items exist.
    void SetVirtual();
    bool isVirtual() const { return virtual_; }

    int selectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index);  // -1 clears
    void ScrollToView(int index);
    float scrollPosition() const;  // pixels along the layout axis
    void SetScrollPosition(float pixels);
    float contentLength() const;   // pixels along the layout axis

    // Item index of the child at `childIndex` (they differ in a virtual list).
    int ChildIndexToItemIndex(int childIndex) const;
    int ItemIndexToChildIndex(int itemIndex) const;  // -1 when not instantiated
    // Adds an item built from `url` (default: defaultItem) to the end; non-virtual only.
    GObject* AddItemFromPool(std::string_view url = {});
    void RemoveChildrenToPool();

protected:
    void HandleEvent(EventType type, EventContext& context) override;
    void HandleSizeChanged() override { Refresh(); }

private:
    std::unique_ptr<GObject> TakeFromPool(std::string_view url);
    void Refresh();
    void Arrange();
    float ItemLength() const;
    void RenderItem(int index, GObject* item);

    int numItems_ = 0;
    int selectedIndex_ = -1;
    bool virtual_ = false;
    int firstIndex_ = 0;           // virtual: item index of child 0
    Vec2 itemSize_{0, 0};          // virtual: size of every item
    std::vector<std::unique_ptr<GObject>> pool_;
};

}  // namespace engine::ui
