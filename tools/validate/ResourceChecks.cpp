/*
 * Loads the engine's data files through the engine's own loaders and turns each failure into a
 * fault. The loads run inside a capture that gathers what the loader logs under the file's name
 * and tells how many messages came; a load that fails silently gets a general fault instead. The
 * loaded objects are dropped at once, since only success matters here, while the report's counters
 * record how many files were tried.
 */
#include "tools/validate/ResourceChecks.h"

#include <array>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/resources/TemplateResource.h"
#include "engine/effects/AnimatorController.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Resources.h"
#include "game/session/GameSetup.h"

namespace validate {

namespace {

// Folders whose files are object templates.
constexpr std::array<std::string_view, 4> kTemplateFolders = {"Prefabs", "FX", "Fx", "RankingName"};
constexpr std::array<std::string_view, 1> kJson = {".json"};

// Loads `path` as T inside a capture; a null result that logged nothing still counts.
template <class T>
void CheckLoads(CheckContext& context, const std::string& path, int& counter) {
    // The fault names the data file, while the load itself takes the resource path.
    const std::string file = DataFile(path);
    bool loaded = false;
    const std::size_t logged = context.faults.Capture(file, [&] { loaded = engine::Resources::Load<T>(path) != nullptr; });
    if (!loaded && logged == 0) context.faults.Add(file, "", "does not load");
    // Counts files tried, so one that failed to load is included.
    ++counter;
}

}  // namespace

void CheckPhysicsLayers(CheckContext& context) {
    constexpr std::string_view kPath = "bundle/physicsLayers";
    const std::string file = DataFile(kPath);
    context.faults.Capture(file, [&] {
        auto json = engine::Resources::Load<engine::JsonAsset>(kPath);
        // This leaves only the callback; the capture has already recorded the reason.
        if (!json) return;  // logged
        engine::LayerMatrix layers;
        // The matrix is local and thrown away; reading it serves to bring out the messages.
        layers.Read(json->json, file);
    });
}

void CheckTemplatesAndScenes(CheckContext& context) {
    for (std::string_view folder : kTemplateFolders) {
        for (const std::string& path : ListResources(context.root, folder)) {
            CheckLoads<engine::Template>(context, path, context.report.templates);
        }
    }
    // The start-up flow begins with this scene; without it the game cannot start. (The race
    // scene is checked with the track lists it holds.)
    const std::string start = fmt::format("scenes/{}", session::kStartScene);
    // Only the file's presence is tested here; its contents are parsed with the other scenes in
    // the loop below.
    if (engine::Resources::Locate(start, kJson).empty()) {
        context.faults.Add(DataFile(start), "", "missing: the game starts from this scene");
    }
    for (const std::string& path : ListResources(context.root, "scenes")) {
        const std::string file = DataFile(path);
        bool parsed = false;
        const std::size_t logged = context.faults.Capture(file, [&] {
            auto json = engine::Resources::Load<engine::JsonAsset>(path);
            if (!json) return;
            // Parsing needs the engine's component registry. A file can be sound JSON and still
            // fail here, which is why success is recorded after this step and not after the load.
            parsed = engine::Template::ParseScene(json->json, file, context.engine.components()) != nullptr;
        });
        if (!parsed && logged == 0) context.faults.Add(file, "", "does not load as a scene");
        ++context.report.scenes;
    }
}

// The three kinds share one counter, so the report gives a single total for materials, meshes and
// animator controllers.
void CheckRenderResources(CheckContext& context) {
    for (const std::string& path : ListResources(context.root, "Materials")) {
        CheckLoads<engine::Material>(context, path, context.report.resources);
    }
    for (const std::string& path : ListResources(context.root, "Meshes")) {
        CheckLoads<engine::Mesh>(context, path, context.report.resources);
    }
    for (const std::string& path : ListResources(context.root, "Animators")) {
        CheckLoads<engine::AnimatorController>(context, path, context.report.resources);
    }
}

}  // namespace validate
