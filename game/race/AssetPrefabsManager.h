#pragma once
// AssetPrefabsManager: the race scene's lists of templates, skies and colours (track
// pieces, wheels by skin id, finish slot, effects), set in the scene file as resource
// paths. Registers itself as inst() when created.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"

namespace engine {
class Material;
class Template;
class Texture;
}  // namespace engine

namespace game {

class AssetPrefabsManager : public engine::Behaviour {
public:
    using TemplatePtr = std::shared_ptr<const engine::Template>;

    // The live instance of the race scene, or null.
    static AssetPrefabsManager* inst() { return inst_; }

    // Whole-track templates of single-piece levels, read on first use (WholeTrack) as the
    // pieces are: the scene names them (roadListPath); an entry set here is used as it is.
    std::vector<TemplatePtr> roadList;
    std::vector<std::string> roadListPath;
    std::vector<TemplatePtr> wheelList;   // wheel templates by skin id
    std::vector<std::shared_ptr<const engine::Material>> skyBoxList;  // skies, used in turn
    std::vector<glm::vec4> fogColorList;     // fog colour per sky (0-1 RGBA)
    std::vector<glm::vec4> roadColorList_3;  // colour of road material 3 per sky
    std::vector<glm::vec4> roadColorList_4;  // colour of road material 4 per sky
    TemplatePtr endObj;                      // one finish slot
    std::vector<std::shared_ptr<const engine::Texture>> endPosSprite;  // digit sprites 0-9
    TemplatePtr endSpeedEff;                 // final-acceleration trail
    TemplatePtr roadStartPoint;              // not used by the race
    TemplatePtr roadEndPoint;                // not used by the race
    // Pieces of multi-piece levels by piece id. A race uses a few of them, so the scene names
    // them (lstAllRoadPath) and each is read on first use (RoadPiece); an entry set here
    // directly is used as it is.
    std::vector<TemplatePtr> lstAllRoad;
    std::vector<std::string> lstAllRoadPath;  // template path per piece id, empty for a gap
    std::vector<int> lstAllRoadLength;       // length along z of each piece (metres)
    TemplatePtr aerate;                      // charge pickup
    TemplatePtr aerateEff;                   // effect when a charge pickup is taken
    TemplatePtr perfectUiEff;                // start effect
    TemplatePtr perfectWheelEff;             // boost effect on the wheel (animator bool "stop")
    TemplatePtr glassEff;                    // glass-break effect
    std::shared_ptr<const engine::Material> matSkinBg;  // skin-collection display
    std::shared_ptr<const engine::Material> matSkinUp;
    std::vector<TemplatePtr> lstScreen;      // not used by the race
    std::vector<TemplatePtr> lstScreenObj;   // not used by the race

    // Whether piece `id` names a template (read or not yet).
    bool HasRoadPiece(int id) const;
    // Piece `id`, read now if it was not yet; null for a gap, an id out of range or a
    // template that does not load (logged, naming the file).
    const TemplatePtr& RoadPiece(int id);
    // The same for whole track `num` of roadList.
    bool HasWholeTrack(int num) const;
    const TemplatePtr& WholeTrack(int num);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline AssetPrefabsManager* inst_ = nullptr;
};

}  // namespace game
