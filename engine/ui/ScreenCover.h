#pragma once
// ScreenCover: finds where the UI hides everything under it: fully opaque, upright rectangles
// that span the screen's width and together fill its height (an ad card's backdrop; a
// full-screen window's solid backdrop with the banner strip under it). Nothing before them in
// the draw list, and no 3D scene behind the UI, can show a pixel, so a renderer may leave all
// of that out without changing the picture.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace engine::ui {

// The largest index m of `items` (painter's order) such that items m and later paint every
// pixel of a `width` x `height` screen (UI coordinates times `scale` being pixels) with opaque
// colour; item m is one of the covering rectangles. A covering rectangle is an upright filled
// Rect, its own colour and inherited opacity both full, as wide as the screen within its clip;
// up to kMostBands of them are put together. Images, text and rounded or turned shapes never
// count (their edges or texels may let the back show through). nullopt when nothing covers.
std::optional<std::size_t> CoveringItem(const std::vector<UIDrawItem>& items, float scale, int width, int height);

inline constexpr std::size_t kMostBands = 8;

}  // namespace engine::ui
