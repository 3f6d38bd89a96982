#include "game/race/AssetPrefabsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace game {

bool AssetPrefabsManager::HasRoadPiece(int id) const {
    if (id < 0) return false;
    const auto i = static_cast<std::size_t>(id);
    return (i < lstAllRoad.size() && lstAllRoad[i]) || (i < lstAllRoadPath.size() && !lstAllRoadPath[i].empty());
}

const AssetPrefabsManager::TemplatePtr& AssetPrefabsManager::RoadPiece(int id) {
    static const TemplatePtr kNone;
    if (!HasRoadPiece(id)) return kNone;
    const auto i = static_cast<std::size_t>(id);
    if (lstAllRoad.size() <= i) lstAllRoad.resize(i + 1);
    if (!lstAllRoad[i]) {
        lstAllRoad[i] = engine::Template::Load(lstAllRoadPath[i]);
        if (!lstAllRoad[i]) {
            engine::Log::Errorf("AssetPrefabsManager: piece {} (template \"{}\") does not load", id, lstAllRoadPath[i]);
            lstAllRoadPath[i].clear();  // said once
        }
    }
    return lstAllRoad[i];
}

void AssetPrefabsManager::Awake() { inst_ = this; }

void AssetPrefabsManager::OnDestroy() {
    if (inst_ == this) inst_ = nullptr;
}

}  // namespace game
