/*
 * Publishes the latest awakened instance and withdraws it only if still current.
 */
#include "game/race/CameraManager.h"

#include "engine/render/Camera.h"

namespace game {

void CameraManager::Awake() { inst_ = this; }

void CameraManager::OnDestroy() {
    if (inst_ == this) inst_ = nullptr;
}

}  // namespace game
