/*
 * Serves road pieces and whole tracks through one lazy lookup: Has tests an id without loading,
 * and Get loads the template once and keeps it in the list.
 */
#include "game/race/AssetPrefabsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace game {

namespace {

using TemplatePtr = AssetPrefabsManager::TemplatePtr;

// Entry `id` of a list read on first use: set in `loaded`, or named in `paths`.
bool Has(const std::vector<TemplatePtr>& loaded, const std::vector<std::string>& paths, int id) {
    if (id < 0) return false;
    const auto i = static_cast<std::size_t>(id);
    return (i < loaded.size() && loaded[i]) || (i < paths.size() && !paths[i].empty());
}

const TemplatePtr& Get(std::vector<TemplatePtr>& loaded, std::vector<std::string>& paths, int id, const char* what) {
    // Get returns a reference, so the null result needs static storage to outlive the call.
    static const TemplatePtr kNone;
    if (!Has(loaded, paths, id)) return kNone;
    const auto i = static_cast<std::size_t>(id);
    // Growing the list moves its entries, so a reference from an earlier call may dangle; copy the
    // pointer to keep it.
    if (loaded.size() <= i) loaded.resize(i + 1);
    if (!loaded[i]) {
        // Has passed and the entry is null, so paths[i] exists and is not empty.
        loaded[i] = engine::Template::Load(paths[i]);
        if (!loaded[i]) {
            engine::Log::Errorf("AssetPrefabsManager: {} {} (template \"{}\") does not load", what, id, paths[i]);
            // With the path emptied, Has turns false for this id and later calls return null
            // without another load.
            paths[i].clear();  // said once
        }
    }
    return loaded[i];
}

}  // namespace

bool AssetPrefabsManager::HasRoadPiece(int id) const { return Has(lstAllRoad, lstAllRoadPath, id); }
const TemplatePtr& AssetPrefabsManager::RoadPiece(int id) { return Get(lstAllRoad, lstAllRoadPath, id, "piece"); }
bool AssetPrefabsManager::HasWholeTrack(int num) const { return Has(roadList, roadListPath, num); }
const TemplatePtr& AssetPrefabsManager::WholeTrack(int num) { return Get(roadList, roadListPath, num, "whole track"); }

void AssetPrefabsManager::Awake() { inst_ = this; }

void AssetPrefabsManager::OnDestroy() {
    if (inst_ == this) inst_ = nullptr;
}

}  // namespace game
