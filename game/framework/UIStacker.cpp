/*
 * Picks the topmost full-screen window that is not closing and tells each one whether it is shown.
 */
#include "game/framework/UIStacker.h"

#include <vector>

#include "engine/ui/GRoot.h"
#include "game/framework/OcclusionFullWinExtend.h"

namespace game {

void UIStacker::OcclusionFullWinUpdate(bool hiddenAll) {
    engine::ui::GRoot& root = engine::ui::GRoot::inst();
    // Collected first: a window's handler may restack or hide windows.
    std::vector<engine::ui::UIRef<OcclusionFullWinExtend>> windows;
    // Higher child indexes lie on top, so counting down puts the topmost window first.
    for (int i = root.numChildren() - 1; i >= 0; --i)
        if (auto* w = dynamic_cast<OcclusionFullWinExtend*>(root.GetChildAt(i))) windows.emplace_back(w);
    bool shownOne = false;
    for (auto& ref : windows) {
        OcclusionFullWinExtend* w = ref.get();
        // An earlier handler may have disposed this window, which empties its handle.
        if (!w) continue;
        if (hiddenAll) {
            w->OnOcclusUpdate(false);
        } else if (!w->IsOnClosing()) {
            w->OnOcclusUpdate(!shownOne);
            shownOne = true;
        }
    }
}

}  // namespace game
