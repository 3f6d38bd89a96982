/*
 * Publishes the latest awakened instance; destroying an older one leaves it.
 */
#include "game/race/AssetPrefabsManager.h"

namespace game {

void AssetPrefabsManager::Awake() { inst_ = this; }

void AssetPrefabsManager::OnDestroy() {
    if (inst_ == this) inst_ = nullptr;
}

}  // namespace game
