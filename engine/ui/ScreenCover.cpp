#include "engine/ui/ScreenCover.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// How far inside the screen edge a cover may end, pixels: float error of the layout, far
// below the half pixel that would leave a pixel centre uncovered.
constexpr float kEdgeSlack = 1e-3f;

bool Covers(const UIDrawItem& item, float scale, float width, float height) {
    if (item.kind != UIDrawKind::Rect || item.alpha < 1.0f || item.color.a < 1.0f) return false;
    const Affine& t = item.transform;
    if (t.b != 0.0f || t.c != 0.0f) return false;  // turned or sheared
    const Rect& r = item.local;
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    const Vec2 a = t.Apply({r.x, r.y}) * scale;
    const Vec2 b = t.Apply({r.x + r.width, r.y + r.height}) * scale;
    const bool filled = std::min(a.x, b.x) <= kEdgeSlack && std::min(a.y, b.y) <= kEdgeSlack &&
                        std::max(a.x, b.x) >= width - kEdgeSlack && std::max(a.y, b.y) >= height - kEdgeSlack;
    if (!filled) return false;
    // The clip as the renderer's scissor takes it: whole pixels around the clip rectangle.
    const Rect& c = item.clip;
    return std::floor(c.x * scale) <= 0.0f && std::floor(c.y * scale) <= 0.0f &&
           std::ceil((c.x + c.width) * scale) >= width && std::ceil((c.y + c.height) * scale) >= height;
}

}  // namespace

std::optional<std::size_t> CoveringItem(const std::vector<UIDrawItem>& items, float scale, int width, int height) {
    if (width <= 0 || height <= 0 || scale <= 0.0f) return std::nullopt;
    for (std::size_t i = items.size(); i-- > 0;) {
        if (Covers(items[i], scale, static_cast<float>(width), static_cast<float>(height))) return i;
    }
    return std::nullopt;
}

}  // namespace engine::ui
