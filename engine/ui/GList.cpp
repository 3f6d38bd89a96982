/*
 * Lays out, recycles, scrolls and selects the items of a list. A plain list places its children
 * with Arrange; a virtual one leaves that to Refresh, which builds children for the visible window
 * and maps them to items through firstIndex_. Both take items from pool_ and hand them back there
 * rather than destroying them, so an item can arrive with the state of its last use. SetVirtual
 * measures an item once, so defaultItem must be set before it.
 */
#include "engine/ui/GList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/GButton.h"
#include "engine/ui/UIPackage.h"

namespace engine::ui {

GList::GList() { clipChildren = true; }

// Searches from the front for an item built from the same url, since AddItemFromPool can mix urls
// in one pool; a new object is made only when none matches. Ownership passes to the caller.
std::unique_ptr<GObject> GList::TakeFromPool(std::string_view url) {
    std::string want(url.empty() ? std::string_view(defaultItem) : url);
    for (auto it = pool_.begin(); it != pool_.end(); ++it) {
        if ((*it)->packageItem && (*it)->packageItem->url() == want) {
            auto out = std::move(*it);
            pool_.erase(it);
            return out;
        }
    }
    auto made = UIPackage::CreateObjectFromURL(want);
    if (!made) Log::Warnf("GList {}: cannot make an item from \"{}\"", name, want);
    return made;
}

GObject* GList::AddItemFromPool(std::string_view url) {
    auto item = TakeFromPool(url);
    if (!item) return nullptr;
    GObject* raw = AddChild(std::move(item));
    Arrange();
    return raw;
}

void GList::RemoveChildrenToPool() {
    while (numChildren() > 0) pool_.push_back(RemoveChildAt(numChildren() - 1));
}

float GList::ItemLength() const {
    return layout == ListLayout::Column ? itemSize_.y + lineGap : itemSize_.x + columnGap;
}

void GList::RenderItem(int index, GObject* item) {
    if (GButton* b = item->asButton()) b->SetSelected(index == selectedIndex_);
    if (itemRenderer) {
        // The scope counts as a running dispatch, so an object the renderer disposes is not freed
        // under this call.
        DispatchScope scope;
        itemRenderer(index, item);
    }
}

void GList::SetVirtual() {
    if (virtual_) return;
    virtual_ = true;
    auto probe = TakeFromPool({});
    if (probe) {
        itemSize_ = probe->size();
        pool_.push_back(std::move(probe));
    }
    if (ItemLength() <= 0) {
        Log::Warnf("GList {}: a virtual list needs items with a size", name);
        virtual_ = false;
    }
    Refresh();
}

void GList::SetNumItems(int count) {
    numItems_ = std::max(0, count);
    if (selectedIndex_ >= numItems_) selectedIndex_ = -1;
    if (!virtual_) {
        while (numChildren() > numItems_) pool_.push_back(RemoveChildAt(numChildren() - 1));
        while (numChildren() < numItems_) {
            auto item = TakeFromPool({});
            // Without this stop a bad url would loop forever, as the child count would never grow.
            if (!item) break;
            AddChild(std::move(item));
        }
        for (int i = 0; i < numChildren(); ++i) RenderItem(i, GetChildAt(i));
        Arrange();
        return;
    }
    // With no children left Refresh cannot take its shortcut, so an unchanged count still renders
    // the items again.
    RemoveChildrenToPool();
    firstIndex_ = -1;
    Refresh();
}

void GList::Arrange() {
    if (virtual_) return;
    float pos = 0;
    for (int i = 0; i < numChildren(); ++i) {
        GObject* c = GetChildAt(i);
        if (layout == ListLayout::Column) {
            c->SetXY(0, pos);
            pos += c->height() + lineGap;
        } else {
            c->SetXY(pos, 0);
            pos += c->width() + columnGap;
        }
    }
}

float GList::contentLength() const {
    // Each item brings a gap, but none follows the last: 10 items of 20 with gap 5 give 10 * 25 -
    // 5 = 245. The floor of 0 covers an empty list.
    if (virtual_) return std::max(0.f, numItems_ * ItemLength() - (layout == ListLayout::Column ? lineGap : columnGap));
    float len = 0;
    for (int i = 0; i < numChildren(); ++i) {
        GObject* c = GetChildAt(i);
        len += layout == ListLayout::Column ? c->height() + (i ? lineGap : 0) : c->width() + (i ? columnGap : 0);
    }
    return len;
}

float GList::scrollPosition() const { return layout == ListLayout::Column ? scroll_.y : scroll_.x; }

void GList::SetScrollPosition(float pixels) {
    const float view = layout == ListLayout::Column ? height() : width();
    pixels = std::clamp(pixels, 0.f, std::max(0.f, contentLength() - view));
    (layout == ListLayout::Column ? scroll_.y : scroll_.x) = pixels;
    Refresh();
}

void GList::Refresh() {
    if (!virtual_) return;
    const float len = ItemLength();
    if (len <= 0) return;
    const float view = layout == ListLayout::Column ? height() : width();
    const int first = std::clamp(static_cast<int>(std::floor(scrollPosition() / len)), 0, std::max(0, numItems_ - 1));
    // One item beyond the view makes up for a partly scrolled first one: with length 30, view 90
    // and scroll 25, items 0 to 3 reach 120 while the view ends at 115.
    const int count = std::clamp(static_cast<int>(std::ceil(view / len)) + 1, 0, numItems_ - first);
    if (first == firstIndex_ && count == numChildren()) return;
    // Reuse: keep children whose index stays in range, re-render the others.
    RemoveChildrenToPool();
    // The children are all back in the pool here, so each row of the new window is rendered, also
    // those that were showing.
    firstIndex_ = first;
    for (int k = 0; k < count; ++k) {
        auto item = TakeFromPool({});
        if (!item) break;
        GObject* raw = AddChild(std::move(item));
        const int index = first + k;
        if (layout == ListLayout::Column) raw->SetXY(0, index * len);
        else raw->SetXY(index * len, 0);
        RenderItem(index, raw);
    }
}

int GList::ChildIndexToItemIndex(int childIndex) const {
    return virtual_ ? firstIndex_ + childIndex : childIndex;
}

int GList::ItemIndexToChildIndex(int itemIndex) const {
    int child = virtual_ ? itemIndex - firstIndex_ : itemIndex;
    return (child >= 0 && child < numChildren()) ? child : -1;
}

void GList::SetSelectedIndex(int index) {
    // An index out of range leaves the selection as it was. Virtual items not built at the moment
    // get their state from RenderItem later.
    if (index < -1 || index >= numItems_) return;
    selectedIndex_ = index;
    for (int i = 0; i < numChildren(); ++i)
        if (GButton* b = GetChildAt(i)->asButton()) b->SetSelected(ChildIndexToItemIndex(i) == selectedIndex_);
}

void GList::ScrollToView(int index) {
    if (index < 0 || index >= numItems_) return;
    const float view = layout == ListLayout::Column ? height() : width();
    float start = 0, length = 0;
    if (virtual_) {
        start = index * ItemLength();
        length = layout == ListLayout::Column ? itemSize_.y : itemSize_.x;
    } else {
        GObject* c = GetChildAt(index);
        if (!c) return;
        start = layout == ListLayout::Column ? c->y() : c->x();
        length = layout == ListLayout::Column ? c->height() : c->width();
    }
    float pos = scrollPosition();
    // Moves as little as possible: in a view of 100 at 0, an item from 300 to 340 scrolls to 240,
    // its end on the view's edge.
    if (start < pos) pos = start;
    else if (start + length > pos + view) pos = start + length - view;
    SetScrollPosition(pos);
}

void GList::HandleEvent(EventType type, EventContext& context) {
    if (type != EventType::Click) return;
    // The item is the child of this list that the click came through.
    GObject* item = context.initiator;
    while (item && item->parent() != this) item = item->parent();
    if (!item) return;
    const int index = ChildIndexToItemIndex(GetChildIndex(item));
    // Selecting before the event lets an onClickItem handler read this click's result from
    // selectedIndex().
    if (selectable) SetSelectedIndex(index);
    EventContext ctx;
    ctx.type = EventType::ClickItem;
    ctx.sender = this;
    ctx.initiator = context.initiator;
    ctx.position = context.position;
    ctx.data = item;
    onClickItem.Call(ctx, lifeToken());
}

}  // namespace engine::ui
