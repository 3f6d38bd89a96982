#pragma once
// The state carried down the tree while the draw list is collected: the output list,
// the inherited opacity, grayed flag and clip rectangle (UI root coordinates).
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace engine::ui {

struct DrawContext {
    std::vector<UIDrawItem>& items;
    float alpha = 1;
    bool grayed = false;
    Rect clip{-1e9f, -1e9f, 2e9f, 2e9f};

    // A new item with the inherited state filled in.
    UIDrawItem& Add(UIDrawKind kind, const Affine& transform, Rect local) {
        UIDrawItem& item = items.emplace_back();
        item.kind = kind;
        item.transform = transform;
        item.local = local;
        item.clip = clip;
        item.alpha = alpha;
        item.grayed = grayed;
        return item;
    }
};

}  // namespace engine::ui
