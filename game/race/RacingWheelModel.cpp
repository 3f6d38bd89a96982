/*
 * Loads the tuning numbers, level loop, AI bands and shared race assets into the model, and works
 * out speeds and coin rates from them. Load runs from the constructor: it assumes success, then
 * each data file reader hands its DataFile to Fail, which clears loaded_ and keeps the first
 * problem. The speed getters combine the tuning with upgrade levels given by the caller or read
 * from storage. Level piece lists are read on request and do not affect loaded_. InitEff and
 * ChangeRoadsMat act on the running scene and need a main camera and an AssetPrefabsManager.
 */
#include "game/race/RacingWheelModel.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/framework/LevelLoop.h"
#include "game/framework/StoredInt.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/LevelFileJson.h"

namespace game {
namespace {

constexpr std::string_view kTuningFile = "cfg/RacingWheelModelData";
constexpr std::string_view kAiLevelFile = "cfg/aiLevelData";
constexpr std::string_view kLevelFilePrefix = "LevelData/level/";
constexpr std::string_view kRankNumberPrefix = "Texture/rankingNumber/";
constexpr std::string_view kRankColorPrefix = "Texture/rankingBG/";
constexpr std::string_view kRoad3Path = "Materials/Materials/PlatformMaterial_3";
constexpr std::string_view kRoad4Path = "Materials/Materials/PlatformMaterial_4";
constexpr std::string_view kMusicPath = "Sound/bg";
constexpr int kRankSprites = 4;  // ranks 0-3, lanes 0-3

// One key of "cfg/RacingWheelModelData" and the model field it is copied into. A list
// with `length` other than 0 must have exactly that many entries; an integer (or each
// entry of an integer list) lies within min..max (a list only tells "at least 0").
struct TuningKey {
    std::string_view key;
    std::variant<float*, int*, std::vector<int>*, std::vector<float>*> field;
    // The numbers in the table come in the order length, min, max, so 0, 0, kMaxLevel for
    // maxOffLineLevel means 0 to kMaxLevel; the length has no use for a single value.
    std::size_t length = 0;
    int min = INT32_MIN;
    int max = INT32_MAX;
};

constexpr int kMaxLevel = RacingWheelModel::kMaxUpgradeLevel;

// Entry i of a factor list, 0 when the file left the list out.
float Factor(const std::vector<float>& list, std::size_t i) { return i < list.size() ? list[i] : 0.0f; }

}  // namespace

RacingWheelModel::RacingWheelModel(CreateKey) { Load(); }

void RacingWheelModel::Load() {
    loaded_ = true;
    loadError_.clear();

    // Shared assets: a missing one is logged by the loader and leaves its entry empty.
    lstRankingSprite.clear();
    lstRankingSpriteColor.clear();
    for (int i = 0; i < kRankSprites; ++i) {
        // The index is the rank or lane, so a texture that does not load still takes its place;
        // skipping it would shift the ones after it.
        lstRankingSprite.push_back(engine::Resources::Load<engine::Texture>(fmt::format("{}{}", kRankNumberPrefix, i)));
        lstRankingSpriteColor.push_back(
            engine::Resources::Load<engine::Texture>(fmt::format("{}{}", kRankColorPrefix, i)));
    }
    roads_3 = engine::LoadSharedMaterial(kRoad3Path);
    roads_4 = engine::LoadSharedMaterial(kRoad4Path);

    ReadTuning();
    ReadLevelLoop();
    ReadAiLevels();

    bgAudioClip = engine::Resources::Load<engine::AudioClip>(kMusicPath);
}

void RacingWheelModel::Fail(const DataFile& file) {
    if (file.ok()) return;
    // Only the first failing file gets here with loaded_ still true. If the tuning and the AI
    // bands both fail, loadError_ is the tuning's first problem and the rest is in the log.
    if (loaded_) loadError_ = file.problems().front();
    loaded_ = false;
}

void RacingWheelModel::ReadTuning() {
    // The size has to match the number of rows. With a larger one the spare entries would have an
    // empty key and a null float pointer, and read would write through it.
    const std::array<TuningKey, 32> keys{{
        {"initSpeed", &initSpeed},
        {"addInitSpeed", &addInitSpeed},
        {"maxSpeed", &maxSpeed},
        {"addMaxSpeedM", &addMaxSpeedM},
        {"initOffLineCoin", &initOffLineCoin},
        {"addOffLineCoin", &addOffLineCoin},
        {"biggerSpeed", &biggerSpeed},
        {"wheelMass", &wheelMass},
        {"wheelDrag", &wheelDrag},
        {"narrowSpeed", &narrowSpeed},
        {"jumpSpeedAmplify", &jumpSpeedAmplify},
        {"jumpSpeedNarrow", &jumpSpeedNarrow},
        {"wheelRotate", &wheelRotate},
        // Prices and coin gifts are never negative: a negative price would pay the player.
        {"GoldAddSpeed", &ADD_SPEED_COIN, 0, 0},
        {"GoldAddMaxSpeed", &ADD_MAX_SPEED_COIN, 0, 0},
        {"offLineCoin", &offLineCoin, 0, 0},
        {"GoldSkinGet", &SKIN_GET, 0, 0},
        {"GoldShowAd", &SHOW_AD_COIN, 0, 0},
        {"addSpeedLevel", &addSpeedLevel, 0, 0, kMaxLevel},
        {"maxSpeedLevet", &maxSpeedLevel, 0, 0, kMaxLevel},  // sic: the file's spelling
        {"maxOffLineLevel", &maxOffLineLevel, 0, 0, kMaxLevel},
        {"gameStartPower", &gameStartPower, 3},
        {"gameStartWheelEffTime", &gameStartWheelEffTime, 3},
        {"scaleSpeed", &scaleSpeed},
        {"gravity", &gravity},
        {"aiDisFor", &aiDisFor},
        {"aiSlowDown", &aiSlowDown},
        {"aiReduceUpperLimit", &aiReduceUpperLimit},
        {"aiCheckPosTimes", &aiCheckPosTimes},
        {"endMaxForce", &endMaxForce, 2},
        {"endMaxSpeed", &endMaxSpeed, 2},
        {"endTime", &endTime, 2},
    }};

    DataFile file(kTuningFile);
    const nlohmann::json* doc = file.Load();
    if (doc && file.ExpectObject(*doc, {})) {
        std::vector<std::string_view> known;
        for (const TuningKey& k : keys) known.push_back(k.key);
        file.CheckKeys(*doc, {}, known);

        auto read = [&](const TuningKey& k) {
            auto it = doc->find(k.key);
            const bool present = it != doc->end();
            std::visit(
                [&](auto* field) {
                    using Field = std::remove_pointer_t<decltype(field)>;
                    if (!present) {
                        // A key left out reads as 0 (or an empty list); said, since a wheel
                        // without push or mass is rarely what the author meant.
                        *field = Field{};
                        engine::Log::Warnf("{}: {}: missing, reads as 0", file.fileName(), k.key);
                    } else if constexpr (std::is_same_v<Field, float>) {
                        // A value of the wrong kind or range leaves the old content in the field,
                        // except that a list with a bad entry comes back empty. Either way the
                        // problem is on record and Fail marks the model as not loaded.
                        file.ReadNumber(*it, k.key, *field);
                    } else if constexpr (std::is_same_v<Field, int>) {
                        file.ReadInt(*it, k.key, *field, k.min, k.max);
                    } else if constexpr (std::is_same_v<Field, std::vector<int>>) {
                        // For a list, min is only a switch: 0 refuses negative entries, any other
                        // value accepts them, and max is not looked at.
                        file.ReadIntList(*it, k.key, *field, k.length, k.min == 0);
                    } else {
                        file.ReadNumberList(*it, k.key, *field, k.length);
                    }
                },
                k.field);
        };
        for (const TuningKey& k : keys) read(k);
        initAiReduceUpperLimit = aiReduceUpperLimit;  // the value a win restores

        // A price list written in the file holds at least one price (index = the level
        // the player has now); a missing one was warned about above.
        for (std::string_view prices : {"GoldAddSpeed", "GoldAddMaxSpeed", "offLineCoin"}) {
            const auto it = doc->find(prices);
            if (it != doc->end() && it->is_array() && it->empty()) {
                file.Problem(prices, "empty: a price list needs the price of the first upgrade at least");
            }
        }
    }
    Fail(file);
}

void RacingWheelModel::ReadLevelLoop() {
    DataFile file(LevelLoop::kResource);
    if (const nlohmann::json* doc = file.Load()) {
        // Starts from the limits the model has now. Read works on this copy, and the fields change
        // only if it succeeds, so a bad file leaves both as they were.
        LevelLoop loop{levelLoopMin, levelLoopMax};
        std::string problem;
        if (LevelLoop::Read(*doc, loop, problem)) {
            levelLoopMin = loop.levelLoopMin;
            levelLoopMax = loop.levelLoopMax;
        } else {
            file.Problem({}, problem);
        }
    }
    Fail(file);
}

void RacingWheelModel::ReadAiLevels() {
    aiLevelData.clear();
    DataFile file(kAiLevelFile);
    const nlohmann::json* doc = file.Load();
    if (doc && file.ExpectArray(*doc, {})) {
        if (doc->empty()) file.Problem({}, "empty: the AI bands start at level 1");
        // The bands cover the levels from 1 on, in order and without gaps or overlaps.
        std::int64_t nextLevel = 1;
        for (std::size_t i = 0; i < doc->size(); ++i) {
            const nlohmann::json& row = (*doc)[i];
            const std::string where = DataFile::Element({}, i);
            if (!file.ExpectObject(row, where)) continue;
            file.CheckKeys(row, where, {"levelMin", "levelMax", "rangeMin", "rangeMax"});
            AiLevelData band;
            const struct {
                std::string_view key;
                int* field;
                int min, max;
            } members[] = {{"levelMin", &band.levelMin, 1, INT32_MAX},
                           {"levelMax", &band.levelMax, 1, INT32_MAX},
                           {"rangeMin", &band.rangeMin, -kMaxUpgradeLevel, kMaxUpgradeLevel},
                           {"rangeMax", &band.rangeMax, -kMaxUpgradeLevel, kMaxUpgradeLevel}};
            bool complete = true;
            for (const auto& m : members) {
                const std::string at = DataFile::Member(where, m.key);
                auto it = row.find(m.key);
                if (it == row.end()) {
                    file.Problem(at, "missing");
                    complete = false;
                } else if (!file.ReadInt(*it, at, *m.field, m.min, m.max)) {
                    complete = false;
                }
            }
            if (complete) {
                if (band.levelMin > band.levelMax) {
                    file.Problem(DataFile::Member(where, "levelMax"),
                                 fmt::format("{} is below levelMin {}: a band runs from levelMin up to levelMax",
                                             band.levelMax, band.levelMin));
                } else if (band.levelMin != nextLevel) {
                    file.Problem(DataFile::Member(where, "levelMin"),
                                 fmt::format("{} where the bands go on at level {} (in order, without gaps)",
                                             band.levelMin, nextLevel));
                }
                // With bands 1-5 and 8-10, nextLevel goes from 1 to 6, the second band is reported
                // for starting at 8, and then 11 is expected, so one gap gives one message. The
                // sum is made in 64 bits because levelMax may be INT32_MAX.
                nextLevel = static_cast<std::int64_t>(band.levelMax) + 1;
            }
            aiLevelData.push_back(band);
        }
    }
    // Rows with missing or bad members were added too, so one problem anywhere drops the whole
    // table and no band stays half filled.
    if (!file.ok()) aiLevelData.clear();
    Fail(file);
}

int RacingWheelModel::StoredUpgradeLevel(std::string_view key) {
    return ReadStoredInt("RacingWheelModel", key, {0, kMaxUpgradeLevel, 0});
}

// The higher of the two stored levels counts, up to maxOffLineLevel: with 7 and 3 stored and a
// maximum of 5 the result is 5. The inner max keeps a negative maximum from giving a negative
// level.
int RacingWheelModel::OffLineLevel() const {
    const int stored = std::max(StoredUpgradeLevel(kMaxSpeedLevelKey), StoredUpgradeLevel(kOffLineLevelKey));
    return std::min(stored, std::max(maxOffLineLevel, 0));
}

float RacingWheelModel::OffLineCoinPerHour(int level) const {
    return initOffLineCoin + addOffLineCoin * static_cast<float>(level);
}

// addInitSpeed is a percentage of initSpeed for each level: 20 with 10 percent at level 3 gives 20
// + 20 * 0.1 * 3 = 26. A negative levels means the stored one.
float RacingWheelModel::GetInitSpeed(int levels) const {
    if (levels < 0) levels = StoredUpgradeLevel(kAddSpeedLevelKey);
    return initSpeed + initSpeed * (addInitSpeed / 100.0f) * static_cast<float>(levels);
}

// Here the step is a plain amount and not a percentage: 30 with a step of 2 at level 3 gives 36.
float RacingWheelModel::GetSpeedUp(int levels) const {
    if (levels < 0) levels = StoredUpgradeLevel(kMaxSpeedLevelKey);
    return maxSpeed + addMaxSpeedM * static_cast<float>(levels);
}

// Returns force, speed and time in that order, each on a straight line from its [0] value at num 0
// to its [1] value at num == max. With forces 100 and 200, max 4 and num 1 the force is 100 + 100
// / 4 * 1 = 125. Force factors scale the initial speed, speed factors the top speed, and times are
// used as they are. Callers keep num within 0..max, since it is not clamped.
std::vector<float> RacingWheelModel::GetEndSpeed(int max, int num) const {
    const float a = GetInitSpeed(-1);
    const float m = GetSpeedUp(-1);
    const float force0 = Factor(endMaxForce, 0) * a;
    const float force1 = Factor(endMaxForce, 1) * a;
    const float speed0 = Factor(endMaxSpeed, 0) * m;
    const float speed1 = Factor(endMaxSpeed, 1) * m;
    const float time0 = Factor(endTime, 0);
    const float time1 = Factor(endTime, 1);
    // Nothing to collect counts as everything collected; all collected is the [1] row
    // exactly (the division below could miss it by a rounding step).
    if (max <= 0 || num == max) return {force1, speed1, time1};
    const float fmax = static_cast<float>(max);
    const float fnum = static_cast<float>(num);
    return {force0 + (force1 - force0) / fmax * fnum, speed0 + (speed1 - speed0) / fmax * fnum,
            time0 + (time1 - time0) / fmax * fnum};
}

// Returns an empty list on any problem, even an unknown key. It checks only that the indices are
// not negative; whether the pieces exist and the end piece comes last is for CheckLevelPieces.
std::vector<int> RacingWheelModel::GetLevelJson(int level) const {
    DataFile file(fmt::format("{}{}", kLevelFilePrefix, level));
    const nlohmann::json* doc = file.Load();
    if (!doc || !file.ExpectObject(*doc, {})) return {};
    file.CheckKeys(*doc, {}, {"allAi"});
    std::vector<int> pieces;
    auto it = doc->find("allAi");
    if (it == doc->end()) {
        file.Problem("allAi", "missing: a level needs its list of piece indices");
    } else if (file.ReadIntList(*it, "allAi", pieces, 0, true) && pieces.empty()) {
        // Reached only after a good read. A failed ReadIntList leaves the list empty too, but has
        // logged its own problem.
        file.Problem("allAi", "empty: a level needs at least one piece");
    }
    if (!file.ok()) return {};
    return pieces;
}

void RacingWheelModel::InitEff() {
    lstSpeedEff.clear();
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Warn("@RacingWheelModel InitEff: no main camera, so no speed lines");
        return;
    }
    const engine::Transform& t = camera->transform();
    for (std::size_t i = 0; i < 2; ++i) {
        if (i < t.childCount()) {
            lstSpeedEff.emplace_back(&t.GetChild(i)->gameObject());
        } else {
            engine::Log::Warnf("@RacingWheelModel InitEff: the main camera has no child {} (speed-line effect)", i);
            // Keeps two entries, so index 0 is still child 0 and index 1 child 1 when one is
            // missing. Without a camera the list stays empty.
            lstSpeedEff.emplace_back();
        }
    }
}

void RacingWheelModel::ChangeRoadsMat(int num) {
    const AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    if (!assets) return;
    auto recolour = [num](const std::shared_ptr<engine::Material>& material, const std::vector<glm::vec4>& colours,
                          std::string_view list) {
        if (!material) return;
        // Each list is checked on its own: with 5 and 6 colours, sky 5 warns for the first and
        // leaves its material as it was, while the second is still recoloured.
        if (num < 0 || static_cast<std::size_t>(num) >= colours.size()) {
            engine::Log::Warnf("@RacingWheelModel ChangeRoadsMat: {} has no colour for sky {}", list, num);
            return;
        }
        material->SetColor(colours[static_cast<std::size_t>(num)]);
    };
    recolour(roads_3, assets->roadColorList_3, "roadColorList_3");
    recolour(roads_4, assets->roadColorList_4, "roadColorList_4");
}

}  // namespace game
