#pragma once
// ScreenCover: finds the draw item that hides everything under it, a rectangle of fully
// opaque colour over the whole screen (an ad card, a full-screen window's solid backdrop).
// Nothing before it in the draw list, and no 3D scene behind the UI, can show a pixel, so a
// renderer may leave all of that out without changing the picture.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace engine::ui {

// The index of the last item of `items` (painter's order) that paints every pixel of a
// `width` x `height` screen, UI coordinates times `scale` being pixels, with opaque colour:
// an upright filled rectangle, its own colour and inherited opacity both full, unclipped on
// the screen. Images, text and rounded or turned shapes never count (their edges or texels
// may let the back show through). nullopt when no item covers the screen.
std::optional<std::size_t> CoveringItem(const std::vector<UIDrawItem>& items, float scale, int width, int height);

}  // namespace engine::ui
