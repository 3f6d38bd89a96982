/*
 * Asks UIStacker to restack whenever a full-screen window is built, closed or shown again, keeping
 * its closing flag current.
 */
#include "game/framework/OcclusionFullWinExtend.h"

#include "game/framework/UIStacker.h"

namespace game {

OcclusionFullWinExtend::OcclusionFullWinExtend() { modalAlpha = 0; }

void OcclusionFullWinExtend::Close(bool hideOnly) {
    // Set before the restack, so IsOnClosing already answers true while it runs.
    _isClosing = true;
    UIStacker::OcclusionFullWinUpdate(false);
    WindowExtend::Close(hideOnly);
}

void OcclusionFullWinExtend::ReShow(const std::vector<Payload>& values) {
    _isClosing = false;
    WindowExtend::ReShow(values);
    UIStacker::OcclusionFullWinUpdate(false);
}

void OcclusionFullWinExtend::OnInit() {
    WindowExtend::OnInit();
    UIStacker::OcclusionFullWinUpdate(false);
}

}  // namespace game
