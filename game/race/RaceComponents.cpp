/*
 * Tells the component registry how to fill the race behaviours from JSON and how to clone them.
 * Fields the builder handles itself go through Field; resources, colours and the curve go through
 * Custom, with one function that parses the JSON and one that copies the member to a clone. The
 * Read functions return false with a text in problem, and the list readers put the entry's
 * position in front. The list and curve readers build their result in a local and move it out at
 * the end, so a failed read leaves the member as it was.
 */
#include "game/race/RaceComponents.h"

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/FieldCodec.h"
#include "engine/core/Template.h"
#include "engine/effects/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/CameraAutoAdapt.h"
#include "game/race/CameraManager.h"
#include "game/race/GameControl.h"

namespace game {
namespace {

using json = nlohmann::json;
using TemplatePtr = AssetPrefabsManager::TemplatePtr;
using MaterialPtr = std::shared_ptr<const engine::Material>;
using TexturePtr = std::shared_ptr<const engine::Texture>;

// One resource by path; `null` leaves the entry empty (a gap in a list indexed by id).
// A path that does not load is a problem naming it, so the scene does not load.
template <class T>
bool ReadResource(const json& j, std::shared_ptr<const T>& out, const char* kind, std::string& problem) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) {
        problem = fmt::format("expects a {} path or null, got {}", kind, engine::field::Describe(j));
        return false;
    }
    const std::string path = j.get<std::string>();
    // Only the branch for T is compiled, so each loader is asked just for the type it returns.
    // Templates and materials have loaders of their own; other types, such as textures, come from
    // Resources::Load.
    if constexpr (std::is_same_v<T, engine::Template>) {
        out = engine::Template::Load(path);
    } else if constexpr (std::is_same_v<T, engine::Material>) {
        out = engine::LoadSharedMaterial(path);
    } else {
        out = engine::Resources::Load<T>(path);
    }
    if (!out) {
        problem = fmt::format("{} \"{}\" does not load", kind, path);
        return false;
    }
    return true;
}

// Reads a list in which the index is the id: each entry goes through ReadResource, and the first
// that fails ends the reading. Its text gets the position in front, as in: [2] template "x" does
// not load.
template <class T>
bool ReadResourceList(const json& j, std::vector<std::shared_ptr<const T>>& out, const char* kind,
                      std::string& problem) {
    if (!j.is_array()) {
        problem = fmt::format("expects an array of {} paths, got {}", kind, engine::field::Describe(j));
        return false;
    }
    // Full length from the start, so a null entry keeps its place as a gap: in ["a", null, "b"]
    // the last one stays at index 2.
    std::vector<std::shared_ptr<const T>> list(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        std::string p;
        if (!ReadResource(j[i], list[i], kind, p)) {
            problem = fmt::format("[{}] {}", i, p);
            return false;
        }
    }
    out = std::move(list);
    return true;
}

// A template list by path: each entry a template path or null, read when a race first uses
// it. A path with no file behind it is a problem now, so the scene does not load.
bool ReadTemplatePaths(const json& j, std::vector<std::string>& out, std::string& problem) {
    if (!j.is_array()) {
        problem = fmt::format("expects an array of template paths, got {}", engine::field::Describe(j));
        return false;
    }
    static constexpr std::string_view kJson[] = {".json"};
    std::vector<std::string> list(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (j[i].is_null()) continue;
        if (!j[i].is_string()) {
            problem = fmt::format("[{}] expects a template path or null, got {}", i, engine::field::Describe(j[i]));
            return false;
        }
        list[i] = j[i].get<std::string>();
        // An empty string stands for a gap in the finished list, so an empty path in the file is
        // refused and null is the one way to write a gap. Only the file's presence is tested here,
        // not its content.
        if (list[i].empty() || engine::Resources::Locate(list[i], kJson).empty()) {
            problem = fmt::format("[{}] template \"{}\" does not load", i, list[i]);
            return false;
        }
    }
    out = std::move(list);
    return true;
}

bool ReadColorList(const json& j, std::vector<glm::vec4>& out, std::string& problem) {
    if (!j.is_array()) {
        problem = fmt::format("expects an array of colours, got {}", engine::field::Describe(j));
        return false;
    }
    std::vector<glm::vec4> list(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!engine::field::ReadColor(j[i], list[i])) {
            problem = fmt::format("[{}] expects {}, got {}", i, engine::field::kColorExpects,
                                  engine::field::Describe(j[i]));
            return false;
        }
    }
    out = std::move(list);
    return true;
}

// A curve as a list of [time, value] keys in ascending time.
bool ReadCurve(const json& j, engine::LifeCurve& out, std::string& problem) {
    if (!j.is_array()) {
        problem = fmt::format("expects an array of [time, value] keys, got {}", engine::field::Describe(j));
        return false;
    }
    engine::LifeCurve curve;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& k = j[i];
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
            problem = fmt::format("[{}] expects a key [time, value], got {}", i, engine::field::Describe(k));
            return false;
        }
        const float t = k[0].get<float>();
        // Only a step back in time is refused; equal times pass, so two keys can share a time.
        // After [0.5, 1] a key [0.5, 3] is accepted and [0.4, 3] is not. The test on keys.empty()
        // must come first, as back() on an empty list is undefined.
        if (!curve.keys.empty() && t < curve.keys.back().time) {
            problem = fmt::format("[{}] key time {} comes before the previous key's {}", i, t, curve.keys.back().time);
            return false;
        }
        curve.keys.push_back({t, k[1].get<float>()});
    }
    out = std::move(curve);
    return true;
}

// Registers a template-list field of AssetPrefabsManager.
template <class V>
void ResourceListField(engine::ComponentTypeBuilder<AssetPrefabsManager>& b, const char* name,
                       V AssetPrefabsManager::*member, const char* kind) {
    // V is deduced from the member, so this one function serves template, material and texture
    // lists. Both lambdas hold the member pointer by value and do not depend on this call's
    // locals; kind is held as a bare pointer, so it has to be a string literal or live as long as
    // the lambda.
    b.Custom(
        name,
        [member, kind](AssetPrefabsManager& m, const json& j, std::string& problem) {
            return ReadResourceList(j, m.*member, kind, problem);
        },
        [member](AssetPrefabsManager& copy, const AssetPrefabsManager& original) { copy.*member = original.*member; });
}

// A template list read on first use: the paths now (checked for a file), the templates
// left empty until AssetPrefabsManager asks for them.
void PathListField(engine::ComponentTypeBuilder<AssetPrefabsManager>& b, const char* name,
                   std::vector<TemplatePtr> AssetPrefabsManager::*templates,
                   std::vector<std::string> AssetPrefabsManager::*paths) {
    b.Custom(
        name,
        [templates, paths](AssetPrefabsManager& m, const json& j, std::string& problem) {
            // The paths come first because their count sets the number of template slots: three
            // paths give three null slots. If reading fails, both lists stay as they were. Entry i
            // of one list belongs to entry i of the other, so neither may change length alone.
            if (!ReadTemplatePaths(j, m.*paths, problem)) return false;
            (m.*templates).assign((m.*paths).size(), nullptr);
            return true;
        },
        [templates, paths](AssetPrefabsManager& copy, const AssetPrefabsManager& original) {
            // A clone takes both lists, since a template slot without its path could not be filled
            // later.
            copy.*templates = original.*templates;
            copy.*paths = original.*paths;
        });
}

template <class V>
void ResourceField(engine::ComponentTypeBuilder<AssetPrefabsManager>& b, const char* name,
                   V AssetPrefabsManager::*member, const char* kind) {
    b.Custom(
        name,
        [member, kind](AssetPrefabsManager& m, const json& j, std::string& problem) {
            return ReadResource(j, m.*member, kind, problem);
        },
        [member](AssetPrefabsManager& copy, const AssetPrefabsManager& original) { copy.*member = original.*member; });
}

void ColorListField(engine::ComponentTypeBuilder<AssetPrefabsManager>& b, const char* name,
                    std::vector<glm::vec4> AssetPrefabsManager::*member) {
    b.Custom(
        name,
        [member](AssetPrefabsManager& m, const json& j, std::string& problem) {
            return ReadColorList(j, m.*member, problem);
        },
        [member](AssetPrefabsManager& copy, const AssetPrefabsManager& original) { copy.*member = original.*member; });
}

}  // namespace

// The strings are the names that scenes and templates use, so changing one breaks the files that
// hold it, while a C++ member can be renamed freely. cameraAnimCur needs Custom because its JSON
// is the key list that ReadCurve takes.
void RegisterRaceComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameControl>("GameControl")
        .Field("_cameraParent", &GameControl::_cameraParent)
        .Field("cameraAnim", &GameControl::cameraAnim)
        .Custom(
            "cameraAnimCur",
            [](GameControl& gc, const json& j, std::string& problem) { return ReadCurve(j, gc.cameraAnimCur, problem); },
            [](GameControl& copy, const GameControl& original) { copy.cameraAnimCur = original.cameraAnimCur; })
        .Field("_skyBox", &GameControl::_skyBox)
        .Field("_skyBoxNum", &GameControl::_skyBoxNum)
        .Field("_cameraPos", &GameControl::_cameraPos);

    // roadList and lstAllRoad keep paths and get their templates on first use. The other resource
    // fields load while the scene is being read, so one path that fails there stops the scene.
    auto assets = registry.Register<AssetPrefabsManager>("AssetPrefabsManager");
    PathListField(assets, "roadList", &AssetPrefabsManager::roadList, &AssetPrefabsManager::roadListPath);
    ResourceListField(assets, "wheelList", &AssetPrefabsManager::wheelList, "template");
    ResourceListField(assets, "skyBoxList", &AssetPrefabsManager::skyBoxList, "material");
    ColorListField(assets, "fogColorList", &AssetPrefabsManager::fogColorList);
    // ChangeRoadsMat picks from this list and the next by sky number, so entry i of each has to be
    // the road colour for sky i.
    ColorListField(assets, "roadColorList_3", &AssetPrefabsManager::roadColorList_3);
    ColorListField(assets, "roadColorList_4", &AssetPrefabsManager::roadColorList_4);
    ResourceField(assets, "endObj", &AssetPrefabsManager::endObj, "template");
    ResourceListField(assets, "endPosSprite", &AssetPrefabsManager::endPosSprite, "texture");
    ResourceField(assets, "endSpeedEff", &AssetPrefabsManager::endSpeedEff, "template");
    ResourceField(assets, "roadStartPoint", &AssetPrefabsManager::roadStartPoint, "template");
    ResourceField(assets, "roadEndPoint", &AssetPrefabsManager::roadEndPoint, "template");
    PathListField(assets, "lstAllRoad", &AssetPrefabsManager::lstAllRoad, &AssetPrefabsManager::lstAllRoadPath);
    // Goes by the same id as lstAllRoad: piece 7 takes its length from entry 7. CheckLevelPieces
    // refuses a piece whose entry is absent or not above 0.
    assets.Field("lstAllRoadLength", &AssetPrefabsManager::lstAllRoadLength);
    ResourceField(assets, "aerate", &AssetPrefabsManager::aerate, "template");
    ResourceField(assets, "aerateEff", &AssetPrefabsManager::aerateEff, "template");
    ResourceField(assets, "perfectUiEff", &AssetPrefabsManager::perfectUiEff, "template");
    ResourceField(assets, "perfectWheelEff", &AssetPrefabsManager::perfectWheelEff, "template");
    ResourceField(assets, "glassEff", &AssetPrefabsManager::glassEff, "template");
    ResourceField(assets, "matSkinBg", &AssetPrefabsManager::matSkinBg, "material");
    ResourceField(assets, "matSkinUp", &AssetPrefabsManager::matSkinUp, "material");
    ResourceListField(assets, "lstScreen", &AssetPrefabsManager::lstScreen, "template");
    ResourceListField(assets, "lstScreenObj", &AssetPrefabsManager::lstScreenObj, "template");

    registry.Register<CameraAutoAdapt>("CameraAutoAdapt")
        .Field("designWidth", &CameraAutoAdapt::designWidth)
        .Field("designHeight", &CameraAutoAdapt::designHeight);
    registry.Register<CameraManager>("CameraManager")
        .Field("uiCamera", &CameraManager::uiCamera)
        .Field("mainCamera", &CameraManager::mainCamera);
}

}  // namespace game
