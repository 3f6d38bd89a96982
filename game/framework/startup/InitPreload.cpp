/*
 * Prepares text direction and language texts in Awake, so they are in place before Start opens the
 * preload window.
 */
#include "game/framework/startup/InitPreload.h"

#include "game/framework/WindowManager.h"
#include "game/framework/text/LangueModel.h"

namespace game {

void InitPreload::Awake() {
    if (initlized) return;
    LangueModel& langue = LangueModel::inst();
    langue.ApplyTextDirection();
    langue.LoadLangueText();
    langue.LoadUIText();
    initlized = true;
}

void InitPreload::Start() { WindowManager::Open(WindowId::PRELOAD); }

}  // namespace game
