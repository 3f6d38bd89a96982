/*
 * Gathers the UI draw list before anything else, because whether the 3D scene is needed depends on
 * what that list hides.
 */
#include "engine/ui/FramePlan.h"

#include <algorithm>
#include <optional>

#include "engine/ui/GRoot.h"
#include "engine/ui/ScreenCover.h"

namespace engine {

void FramePlanner::Plan(int width, int height, FramePlan& out) {
    const ui::GRoot& root = ui::GRoot::inst();
    root.CollectDrawItems(out.ui);
    out.uiScale = root.contentScaleFactor();
    // A cover at item 0 and no cover both give firstUiItem 0; only drawScene tells them apart.
    const std::optional<std::size_t> cover = ui::CoveringItem(out.ui, out.uiScale, width, height);
    out.firstUiItem = cover.value_or(0);
    out.drawScene = !cover;
    const auto shown = out.ui.begin() + static_cast<std::ptrdiff_t>(out.firstUiItem);
    out.sceneBuilt = out.drawScene ||
                     std::any_of(shown, out.ui.end(), [](const ui::UIDrawItem& item) { return item.native != nullptr; });
    // Skipped for an empty window, where the aspect ratio could divide by zero.
    if (out.sceneBuilt && width > 0 && height > 0) {
        builder_.Build(static_cast<float>(width) / static_cast<float>(height), out.scene);
    }
}

}  // namespace engine
