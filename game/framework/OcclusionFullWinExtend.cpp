#include "game/framework/OcclusionFullWinExtend.h"

#include "game/framework/UIStacker.h"

namespace game {

OcclusionFullWinExtend::OcclusionFullWinExtend() { modalAlpha = 0; }

void OcclusionFullWinExtend::Close() {
    _isClosing = true;
    UIStacker::OcclusionFullWinUpdate(false);
    WindowExtend::Close();
}

void OcclusionFullWinExtend::OnInit() {
    WindowExtend::OnInit();
    UIStacker::OcclusionFullWinUpdate(false);
}

}  // namespace game
