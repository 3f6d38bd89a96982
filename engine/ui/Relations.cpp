/*
 * Keeps an owner's box in step with its targets by passing on changes, not by computing a layout.
 * Add records the target's size and position and registers two listeners, which lead to
 * TargetResized and TargetMoved; each takes the difference from the recorded value, stores the new
 * one and shifts the owner. The listeners capture raw pointers to this object and to an Item, so
 * they have to be removed from a living target before either goes away, as the destructor and
 * ClearFor do.
 */
#include "engine/ui/Relations.h"

#include <algorithm>

#include "engine/ui/GComponent.h"
#include "engine/ui/GObject.h"

namespace engine::ui {

// Matches the whole text, case included. On failure out keeps its old value, so the caller has to
// look at the result.
bool ParseRelationType(std::string_view text, RelationType& out) {
    static constexpr std::pair<std::string_view, RelationType> kNames[] = {
        {"width", RelationType::Width},           {"height", RelationType::Height},
        {"size", RelationType::Size},             {"left-left", RelationType::LeftLeft},
        {"right-right", RelationType::RightRight}, {"top-top", RelationType::TopTop},
        {"bottom-bottom", RelationType::BottomBottom}, {"center-center", RelationType::CenterCenter},
        {"middle-middle", RelationType::MiddleMiddle},
    };
    for (auto& [name, type] : kNames)
        if (name == text) {
            out = type;
            return true;
        }
    return false;
}

Relations::~Relations() {
    for (auto& item : items_) {
        // Once the token has expired, target is a dangling pointer and must not be touched.
        if (item->life.expired()) continue;
        item->target->onSizeChanged.Remove(item->sizeListener);
        item->target->onPositionChanged.Remove(item->positionListener);
    }
}

// Checks the life token as well as the address, because a new object may be allocated where a dead
// target used to be.
Relations::Item* Relations::Find(GObject* target) {
    for (auto& item : items_)
        if (item->target == target && !item->life.expired()) return item.get();
    return nullptr;
}

// Several types for one target share a single Item, and so a single pair of listeners; a type
// given twice is stored once and its change is not applied twice.
void Relations::Add(GObject* target, RelationType type) {
    if (!target || target == &owner_) return;
    Item* item = Find(target);
    if (!item) {
        auto fresh = std::make_unique<Item>();
        fresh->target = target;
        fresh->life = target->lifeToken();
        // The present box is the baseline, so adding a relation moves nothing by itself; only
        // later changes reach the owner.
        fresh->lastSize = target->size();
        fresh->lastPosition = target->position();
        // The listeners can keep this pointer because the Item lives on the heap: its address
        // stays the same when items_ grows.
        Item* raw = fresh.get();
        raw->sizeListener = target->onSizeChanged.Add(EventCallback0([this, raw] { TargetResized(*raw); }));
        raw->positionListener = target->onPositionChanged.Add(EventCallback0([this, raw] { TargetMoved(*raw); }));
        items_.push_back(std::move(fresh));
        item = raw;
    }
    if (std::find(item->types.begin(), item->types.end(), type) == item->types.end()) item->types.push_back(type);
}

void Relations::Remove(GObject* target, RelationType type) {
    if (Item* item = Find(target)) {
        std::erase(item->types, type);
        if (item->types.empty()) ClearFor(target);
    }
}

void Relations::ClearFor(GObject* target) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if ((*it)->target != target) continue;
        if (!(*it)->life.expired()) {
            target->onSizeChanged.Remove((*it)->sizeListener);
            target->onPositionChanged.Remove((*it)->positionListener);
        }
        items_.erase(it);
        return;
    }
}

void Relations::TargetResized(Item& item) {
    Vec2 now = item.target->size();
    float dw = now.x - item.lastSize.x, dh = now.y - item.lastSize.y;
    // Stored before the owner is changed, so that a nested resize event measures from here and
    // does not add the same difference again.
    item.lastSize = now;
    if (dw == 0 && dh == 0) return;
    // A sibling target's box is in the same space as ours; the parent's starts at our origin.
    float x = owner_.x(), y = owner_.y(), w = owner_.width(), h = owner_.height();
    // Example: a target at x 0 grows from 200 to 300, and the owner is at x 140, 50 wide.
    // RightRight moves it to 240, keeping the gap of 10; CenterCenter moves it to 190, keeping the
    // centres 65 apart.
    for (RelationType type : item.types) {
        switch (type) {
            case RelationType::Width: w += dw; break;
            case RelationType::Height: h += dh; break;
            case RelationType::Size: w += dw; h += dh; break;
            case RelationType::LeftLeft:
            case RelationType::TopTop: break;  // the left/top edge does not move on resize
            case RelationType::RightRight: x += dw; break;
            case RelationType::BottomBottom: y += dh; break;
            case RelationType::CenterCenter: x += dw * 0.5f; break;
            case RelationType::MiddleMiddle: y += dh * 0.5f; break;
        }
    }
    owner_.SetSize(w, h);
    owner_.SetXY(x, y);
}

void Relations::TargetMoved(Item& item) {
    Vec2 now = item.target->position();
    float dx = now.x - item.lastPosition.x, dy = now.y - item.lastPosition.y;
    item.lastPosition = now;
    if (item.target == owner_.parent()) return;  // moving the parent moves us with it anyway
    bool followX = false, followY = false;
    // Flags, not sums: with both LeftLeft and RightRight the owner still moves by dx once. Width,
    // Height and Size ignore moves.
    for (RelationType type : item.types) {
        if (type == RelationType::LeftLeft || type == RelationType::RightRight || type == RelationType::CenterCenter)
            followX = true;
        if (type == RelationType::TopTop || type == RelationType::BottomBottom || type == RelationType::MiddleMiddle)
            followY = true;
    }
    owner_.SetXY(owner_.x() + (followX ? dx : 0), owner_.y() + (followY ? dy : 0));
}

}  // namespace engine::ui
