/*
 * Passes pause and quit to the notification check, and a resume to ThirdInit, which tells the SDK
 * layer.
 */
#include "game/services/SdkAppEvents.h"

#include "game/services/NotificationCenter.h"
#include "game/services/ThirdInit.h"

namespace game {

void SdkAppEvents::OnApplicationPause(bool paused) {
    if (paused) {
        NotificationCenter::CheckNotification();
    } else {
        ThirdInit::inst().OnActive();
    }
}

void SdkAppEvents::OnApplicationQuit() { NotificationCenter::CheckNotification(); }

}  // namespace game
