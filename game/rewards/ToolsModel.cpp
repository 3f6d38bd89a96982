/*
 * Loads the skin catalogue and the player's owned skins, rebuilds a damaged owned list, and
 * answers questions about skins and chest keys. LoadData comes first: it reads the catalogue, the
 * skin in use and the owned list in that order, because a rebuild needs the first two, and then
 * derives the skins still to win. The skin lists live in memory and are written to Prefs when they
 * change, while key counts and level pickups are read from Prefs at each call.
 */
#include "game/rewards/ToolsModel.h"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Prefs.h"
#include "game/framework/Message.h"
#include "game/framework/StoredInt.h"
#include "game/race/LevelFileJson.h"

namespace game {
namespace {

constexpr std::string_view kCatalogueFile = "bundle/toolsData";
constexpr std::size_t kMaxShownText = 60;  // stored text quoted in warnings is cut here

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

ToolsModel::ToolsModel(CreateKey) {}

void ToolsModel::LoadData() {
    ReadCatalogue();
    // The in-use key tells a returning player from a first start, so an owned list missing beside
    // it counts as damage, not as a new player.
    if (engine::Prefs::HasKey(kToolsUseKey)) {
        _useTools = ReadStoredInt("ToolsModel", kToolsUseKey, {0, kMaxSkinId, 0});
        if (!ReadOwned()) {
            // Keep what the player certainly had: skin 0, the skin in use, and every
            // catalogue skin the damaged text still names (a record cut short keeps its ids).
            std::vector<int> kept = {0};
            for (int id : salvaged_)
                if (!Contains(kept, id)) kept.push_back(id);
            if (!Contains(kept, _useTools)) kept.push_back(_useTools);
            _lstGetToolsData = std::move(kept);
            // Stored back so that the next start finds a list that parses and need not salvage
            // again.
            StoreOwned();
        }
    } else {
        _lstGetToolsData.clear();
        // The owned list goes first: if the process ends before the in-use key is written, the
        // next LoadData still takes the first-start path.
        SaveTools(0);
        SaveUseTools(0);
    }
    // Must follow both branches, since it subtracts the final owned list from the catalogue.
    InitlstNoToolsData();
    loaded_ = true;
}

// All or nothing: a bad entry is skipped so that one load can report several problems, and the
// check at the end then drops the entries that were good.
void ToolsModel::ReadCatalogue() {
    dicToolsData.clear();
    catalogueOrder.clear();
    DataFile file(kCatalogueFile);
    const nlohmann::json* doc = file.Load();
    if (!doc || !file.ExpectObject(*doc, {})) return;
    file.CheckKeys(*doc, {}, {"allTools"});
    auto all = doc->find("allTools");
    if (all == doc->end()) {
        file.Problem("allTools", "missing: the catalogue needs at least skin 0");
        return;
    }
    if (!file.ExpectArray(*all, "allTools")) return;
    if (all->empty()) file.Problem("allTools", "empty: the catalogue needs at least skin 0");

    const int count = static_cast<int>(all->size());
    for (std::size_t i = 0; i < all->size(); ++i) {
        const nlohmann::json& entry = (*all)[i];
        const std::string where = DataFile::Element("allTools", i);
        if (!file.ExpectObject(entry, where)) continue;
        file.CheckKeys(entry, where, {"type", "bgImageName", "brushImageName", "cornerImageName", "lstBrushColor"});
        ToolsTypeData data;
        bool idRead = true;  // a type that is no integer is reported once, not again as an id
        // An entry without a type keeps id 0 and still goes through the range and duplicate checks
        // below.
        if (auto it = entry.find("type"); it != entry.end()) {
            idRead = file.ReadInt(*it, DataFile::Member(where, "type"), data.type);
        }
        const std::pair<std::string_view, std::string*> names[] = {{"bgImageName", &data.bgImageName},
                                                                   {"brushImageName", &data.brushImageName},
                                                                   {"cornerImageName", &data.cornerImageName}};
        for (const auto& [key, field] : names) {
            if (auto it = entry.find(key); it != entry.end()) file.ReadString(*it, DataFile::Member(where, key), *field);
        }
        if (auto it = entry.find("lstBrushColor"); it != entry.end()) {
            file.ReadIntList(*it, DataFile::Member(where, "lstBrushColor"), data.lstBrushColor);
        }
        if (!idRead) continue;
        // Skin ids double as list rows and wheel template indices: exactly 0..N-1.
        if (data.type < 0 || data.type >= count) {
            file.Problem(DataFile::Member(where, "type"),
                         fmt::format("expects a skin id from 0 to {}, got {}", count - 1, data.type));
            continue;
        }
        if (dicToolsData.contains(data.type)) {
            file.Problem(DataFile::Member(where, "type"), fmt::format("skin {} is listed twice", data.type));
            continue;
        }
        catalogueOrder.push_back(data.type);
        dicToolsData.emplace(data.type, std::move(data));
    }
    // Users of the catalogue thus see either the complete id range or nothing, never a part with
    // gaps.
    if (!file.ok()) {
        dicToolsData.clear();
        catalogueOrder.clear();
    }
}

// Parses into a local list, so _lstGetToolsData changes only on success. On failure salvaged_
// holds the ids that LoadData merges into its rebuilt list.
bool ToolsModel::ReadOwned() {
    salvaged_.clear();
    if (!engine::Prefs::HasKey(kToolsAllGetKey)) {
        engine::Log::Warnf("@ToolsModel {} is missing although {} is stored; owning skin 0 and the skin in use ({})",
                           kToolsAllGetKey, kToolsUseKey, _useTools);
        return false;
    }
    const std::string text = engine::Prefs::GetString(kToolsAllGetKey);
    // With exceptions off, text that does not parse gives a discarded value, for which is_object()
    // is false.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    std::vector<int> owned;
    bool good = json.is_object();
    if (good) {
        auto it = json.find("lstAllTools");
        // An object without this member still counts as good and gives an empty owned list.
        if (it != json.end()) {
            good = it->is_array();
            for (std::size_t i = 0; good && i < it->size(); ++i) {
                const nlohmann::json& e = (*it)[i];
                // The range is checked in 64 bits because get<int> narrows silently: 4294967296
                // would turn into 0 and pass for skin 0.
                good = e.is_number_integer() && e.get<std::int64_t>() >= INT32_MIN && e.get<std::int64_t>() <= INT32_MAX;
                if (good) owned.push_back(e.get<int>());
            }
        }
    }
    if (!good) {
        salvaged_ = CatalogueIdsIn(text);
        const std::string shown = text.size() > kMaxShownText ? text.substr(0, kMaxShownText) + "..." : text;
        if (salvaged_.empty()) {
            engine::Log::Warnf("@ToolsModel {} does not parse ({}); owning skin 0 and the skin in use ({})",
                               kToolsAllGetKey, shown, _useTools);
        } else {
            engine::Log::Warnf(
                "@ToolsModel {} does not parse ({}); owning skin 0, the skins it names ({}) and the skin in use ({})",
                kToolsAllGetKey, shown, fmt::join(salvaged_, ", "), _useTools);
        }
        return false;
    }
    // A skin is owned once: a list that names one twice would count as more skins than it has.
    std::vector<int> once;
    for (int id : owned) {
        if (Contains(once, id)) {
            engine::Log::Warnf("@ToolsModel {} names skin {} more than once; kept once", kToolsAllGetKey, id);
            continue;
        }
        once.push_back(id);
    }
    // A stored [0, 2, 2] becomes [0, 2] and is written back; an unrepeated list causes no write.
    const bool repeated = once.size() != owned.size();
    _lstGetToolsData = std::move(once);
    if (repeated) StoreOwned();
    return true;
}

// Scans for runs of digits instead of parsing, so a record cut to {"lstAllTools":[0,3 still yields
// 0 and 3 if the catalogue has both.
std::vector<int> ToolsModel::CatalogueIdsIn(std::string_view text) const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        // Without this, the digits of -1 would be taken for skin 1.
        const bool negative = i > 0 && text[i - 1] == '-';
        long long value = 0;
        // The cap keeps value * 10 from overflowing on a long run of digits; the next line caps
        // again so that the value fits an int.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = std::min(value * 10 + (text[i] - '0'), 1LL << 40);
        const int id = static_cast<int>(std::min(value, 1LL << 30));
        if (!negative && dicToolsData.contains(id) && !Contains(ids, id)) ids.push_back(id);
    }
    return ids;
}

// The nested braces make a JSON object such as {"lstAllTools":[0,2]}, the shape ReadOwned expects.
void ToolsModel::StoreOwned() const {
    const nlohmann::json record = {{"lstAllTools", _lstGetToolsData}};
    engine::Prefs::SetString(kToolsAllGetKey, record.dump());
}

// Rebuilds the pool that RandmoGetNoTool draws from, in catalogue file order. Owned ids outside
// the catalogue have no effect here.
void ToolsModel::InitlstNoToolsData() {
    _lstNoToolsData.clear();
    for (int id : catalogueOrder) {
        if (!Contains(_lstGetToolsData, id)) _lstNoToolsData.push_back(id);
    }
}

// Call it only for a skin not yet owned: the id is appended unchecked, and toolNumber and
// GetLastTools count list entries.
void ToolsModel::SaveTools(int id) {
    _lstGetToolsData.push_back(id);
    auto it = std::find(_lstNoToolsData.begin(), _lstNoToolsData.end(), id);
    if (it != _lstNoToolsData.end()) _lstNoToolsData.erase(it);
    StoreOwned();
}

void ToolsModel::SaveUseTools(int id) {
    _useTools = id;
    engine::Prefs::SetInt(kToolsUseKey, id);
}

bool ToolsModel::Unlock(int id) const { return Contains(_lstGetToolsData, id); }

// Compares sizes only, so the answer relies on the owned list holding catalogue ids, each once.
bool ToolsModel::GetLastTools() const { return dicToolsData.size() == _lstGetToolsData.size(); }

// Returns 0 when no skin is left, which is also a real skin id; check GetNoToolsData first to tell
// the two apart.
int ToolsModel::RandmoGetNoTool() const {
    if (_lstNoToolsData.empty()) return 0;
    const int pick = engine::Random::Range(0, static_cast<int>(_lstNoToolsData.size()));
    return _lstNoToolsData[static_cast<std::size_t>(pick)];
}

int ToolsModel::cntKeys() const { return ReadStoredInt("ToolsModel", kCntKeyKey, {0, kMaxKeys, 0}); }

void ToolsModel::SetCntKeys(int value) { engine::Prefs::SetInt(kCntKeyKey, value); }

// The new count is stored under both keys before the message goes out, so a listener that reads it
// sees the new value.
void ToolsModel::AddBoxKey(int num) {
    SetCntKeys(cntKeys() + num);
    engine::Prefs::SetInt(kBoxKeysCntKey, cntKeys());
    Message::Send(MsgType::BOX_KEY_CNT_CHANGE);
}

// Spends one key, for example 3 becomes 2. With none left it returns false and neither writes nor
// sends the message.
bool ToolsModel::CustomBoxKeyOnce() {
    const int keys = cntKeys();
    if (keys <= 0) return false;
    SetCntKeys(keys - 1);
    engine::Prefs::SetInt(kBoxKeysCntKey, keys - 1);
    Message::Send(MsgType::BOX_KEY_CNT_CHANGE);
    return true;
}

// Level 7 gives true without a look at Prefs; level 8 gives true only once LEVEL_GET_KEY8 holds 1.
bool ToolsModel::OnGetKey(int level) const {
    if (level % 2 != 0) return true;
    return engine::Prefs::GetInt(fmt::format(fmt::runtime(kLevelGetKeyFormat), level), 0) == 1;
}

// Only marks the pickup as taken; the key count is raised separately by AddBoxKey.
void ToolsModel::SaveLevelGetKey(int level) {
    engine::Prefs::SetInt(fmt::format(fmt::runtime(kLevelGetKeyFormat), level), 1);
}

}  // namespace game
