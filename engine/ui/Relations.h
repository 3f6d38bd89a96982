#pragma once
// Relations: how an object follows the size and position of its parent or a sibling.
// "Width" keeps the width difference to the target, "CenterCenter" keeps the horizontal
// centre offset, "RightRight" keeps the right-edge distance, and so on. A full-screen
// frame uses Size on the root so it follows the root's size.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/ui/UITypes.h"

namespace engine::ui {

class GObject;

enum class RelationType {
    Width,         // width follows the target's width change
    Height,        // height follows the target's height change
    Size,          // both
    LeftLeft,      // left edge keeps its distance to the target's left edge
    RightRight,    // right edge keeps its distance to the target's right edge
    TopTop,
    BottomBottom,
    CenterCenter,  // horizontal centre keeps its offset to the target's centre
    MiddleMiddle,  // vertical centre likewise
};

// Parses "width", "height", "size", "left-left", "right-right", "top-top",
// "bottom-bottom", "center-center", "middle-middle".
bool ParseRelationType(std::string_view text, RelationType& out);

class Relations {
public:
    explicit Relations(GObject& owner) : owner_(owner) {}
    ~Relations();
    Relations(const Relations&) = delete;
    Relations& operator=(const Relations&) = delete;

    void Add(GObject* target, RelationType type);
    void Remove(GObject* target, RelationType type);
    void ClearFor(GObject* target);
    bool isEmpty() const { return items_.empty(); }

private:
    struct Item {
        GObject* target;
        std::weak_ptr<void> life;
        std::vector<RelationType> types;
        int sizeListener = 0, positionListener = 0;
        Vec2 lastSize{}, lastPosition{};
    };
    void TargetResized(Item& item);
    void TargetMoved(Item& item);
    Item* Find(GObject* target);

    GObject& owner_;
    std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace engine::ui
