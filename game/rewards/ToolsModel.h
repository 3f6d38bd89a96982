#pragma once
// ToolsModel: the wheel skins ("tools"): the catalogue from "bundle/toolsData", the owned
// skins, the skin in use, and the chest keys with the per-level key pickups. Every change is
// stored at once. Process-wide: reached through inst().
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/ModelBase.h"
#include "game/framework/Singleton.h"

namespace game {

// One catalogue entry; only `type` (the skin id) is used by the game.
struct ToolsTypeData {
    int type = 0;
    std::string bgImageName;
    std::string brushImageName;
    std::string cornerImageName;
    std::vector<int> lstBrushColor;
};

class ToolsModel : public ModelBase, public Singleton<ToolsModel> {
public:
    static constexpr std::string_view kToolsAllGetKey = "TOOLS_ALL_GET";
    static constexpr std::string_view kToolsUseKey = "TOOLS_USE";
    static constexpr std::string_view kCntKeyKey = "cnt_key";
    // Sound ranges of the stored skin in use and key count: a damaged value outside them is
    // logged and replaced when read.
    static constexpr int kMaxSkinId = 9999;
    static constexpr int kMaxKeys = 1000000;
    static constexpr std::string_view kBoxKeysCntKey = "box_keys_cnt";
    static constexpr std::string_view kLevelGetKeyFormat = "LEVEL_GET_KEY{0}";

    explicit ToolsModel(CreateKey);

    // The catalogue keyed by skin id. Its entries come in file order; ids are 0..N-1.
    std::map<int, ToolsTypeData> dicToolsData;
    // Catalogue ids in file order (the map above is ordered by id).
    std::vector<int> catalogueOrder;

    // Reads the catalogue and the owned skins; the first start owns and uses skin 0.
    // A malformed catalogue is logged naming the file and position and leaves it empty.
    // A stored owned list that does not parse is logged as a warning and rebuilt from
    // skin 0, the catalogue skins its text still names and the skin in use; one that names
    // a skin twice keeps it once.
    void LoadData();
    // True once LoadData has run (the race calls LoadData itself when it has not).
    bool loaded() const { return loaded_; }
    void InitlstNoToolsData();
    void SaveTools(int id);
    void SaveUseTools(int id);
    int GetUseTools() const { return _useTools; }
    const std::vector<int>& GetToolsData() const { return _lstGetToolsData; }
    const std::vector<int>& GetNoToolsData() const { return _lstNoToolsData; }
    int toolNumber() const { return static_cast<int>(_lstGetToolsData.size()); }
    bool Unlock(int id) const;
    bool GetLastTools() const;
    int RandmoGetNoTool() const;

    int cntKeys() const;
    void SetCntKeys(int value);
    void AddBoxKey(int num);
    bool CustomBoxKeyOnce();
    // True when `level` has no key to pick up: odd levels, or the key was taken before.
    bool OnGetKey(int level) const;
    void SaveLevelGetKey(int level);

private:
    // Fills dicToolsData and catalogueOrder from "bundle/toolsData"; both empty on a problem.
    void ReadCatalogue();
    // The owned list stored under TOOLS_ALL_GET; false when it is missing or does not parse.
    bool ReadOwned();
    void StoreOwned() const;
    // The catalogue ids a damaged owned list still names, in text order, each once.
    std::vector<int> CatalogueIdsIn(std::string_view text) const;

    bool loaded_ = false;
    int _useTools = 0;
    std::vector<int> _lstGetToolsData;
    std::vector<int> _lstNoToolsData;
    std::vector<int> salvaged_;  // what ReadOwned kept of a list that did not parse
};

}  // namespace game
