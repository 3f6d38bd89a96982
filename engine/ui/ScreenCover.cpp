#include "engine/ui/ScreenCover.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::ui {
namespace {

// How far short of the screen's edge, or of the next band, a cover may end, pixels: float
// error of the layout, far below the half pixel that would leave a pixel centre uncovered.
constexpr float kEdgeSlack = 1e-3f;

struct Band {
    float top = 0, bottom = 0;  // pixels
};

// The rows of pixels `item` paints opaquely across the whole screen width, if it does.
std::optional<Band> FullWidth(const UIDrawItem& item, float scale, float width, float height) {
    if (item.kind != UIDrawKind::Rect || item.alpha < 1.0f || item.color.a < 1.0f) return std::nullopt;
    const Affine& t = item.transform;
    if (t.b != 0.0f || t.c != 0.0f) return std::nullopt;  // turned or sheared
    const Rect& r = item.local;
    if (!(r.width > 0.0f && r.height > 0.0f)) return std::nullopt;
    const Vec2 a = t.Apply({r.x, r.y}) * scale;
    const Vec2 b = t.Apply({r.x + r.width, r.y + r.height}) * scale;
    // The clip as the renderer's scissor takes it: whole pixels around the clip rectangle.
    const Rect& c = item.clip;
    const float clipLeft = std::floor(c.x * scale), clipRight = std::ceil((c.x + c.width) * scale);
    const float left = std::max(std::min(a.x, b.x), clipLeft), right = std::min(std::max(a.x, b.x), clipRight);
    if (!(left <= kEdgeSlack && right >= width - kEdgeSlack)) return std::nullopt;
    const float top = std::max({std::min(a.y, b.y), std::floor(c.y * scale), 0.0f});
    const float bottom = std::min({std::max(a.y, b.y), std::ceil((c.y + c.height) * scale), height});
    if (!(bottom > top)) return std::nullopt;
    return Band{top, bottom};
}

}  // namespace

std::optional<std::size_t> CoveringItem(const std::vector<UIDrawItem>& items, float scale, int width, int height) {
    if (width <= 0 || height <= 0 || !(scale > 0.0f)) return std::nullopt;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    std::array<Band, kMostBands> bands;  // those found so far, by their top
    std::size_t count = 0;
    for (std::size_t i = items.size(); i-- > 0 && count < kMostBands;) {
        const std::optional<Band> band = FullWidth(items[i], scale, w, h);
        if (!band) continue;
        auto at = std::upper_bound(bands.begin(), bands.begin() + static_cast<std::ptrdiff_t>(count), *band,
                                   [](const Band& x, const Band& y) { return x.top < y.top; });
        std::move_backward(at, bands.begin() + static_cast<std::ptrdiff_t>(count),
                           bands.begin() + static_cast<std::ptrdiff_t>(count) + 1);
        *at = *band;
        ++count;
        // Do the bands, top to bottom, leave no row of the screen open?
        float reach = 0.0f;
        for (std::size_t k = 0; k < count && bands[k].top <= reach + kEdgeSlack; ++k) {
            reach = std::max(reach, bands[k].bottom);
        }
        if (reach >= h - kEdgeSlack) return i;
    }
    return std::nullopt;
}

}  // namespace engine::ui
