#pragma once
// FramePlan: what a renderer draws in one frame, decided without a GPU. The UI's draw list is
// gathered first; when its items from one on hide the whole screen under opaque colour
// (ui::CoveringItem), the 3D scene is not drawn and the UI is drawn from that one on, so a
// full-screen card costs its own drawing only. Otherwise the scene is gathered as usual.
#include <cstddef>
#include <vector>

#include "engine/render/RenderFrame.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

struct FramePlan {
    std::vector<ui::UIDrawItem> ui;  // the whole draw list, painter's order
    float uiScale = 1;               // UI units to window pixels
    std::size_t firstUiItem = 0;     // the first item that can show (0 unless covered)
    bool drawScene = true;           // the 3D pass runs
    // `scene` was gathered this frame: always when drawn; under a cover only when an item
    // that shows hosts an object, which is lit by the scene's light.
    bool sceneBuilt = true;
    RenderFrame scene;
};

class FramePlanner {
public:
    // Fills `out` for a window of `width` x `height` pixels from the UI root and the loaded
    // scenes. Keeps the storage of `out` frame to frame.
    void Plan(int width, int height, FramePlan& out);

    RenderFrameBuilder& builder() { return builder_; }

private:
    RenderFrameBuilder builder_;
};

}  // namespace engine
