/*
 * Runs the content checks over one data folder in a fixed order and returns their faults and
 * counts as one report. ValidateContent starts a content-only Session and puts its engine, the
 * fault log and the report into a CheckContext, so every group of checks shares one log and one
 * set of counters. Results also feed forward: the model facts go to the track lists and levels,
 * and the track lists to the piece, whole-track and level checks. The other functions word the
 * summary, list files and name objects and components.
 */
#include "tools/validate/ContentValidator.h"

#include <algorithm>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "game/session/Session.h"
#include "tools/validate/CheckContext.h"
#include "tools/validate/LanguageChecks.h"
#include "tools/validate/ModelChecks.h"
#include "tools/validate/ResourceChecks.h"
#include "tools/validate/TrackChecks.h"
#include "tools/validate/UiChecks.h"

namespace validate {

namespace fs = std::filesystem;

std::string ValidationReport::Summary() const {
    const std::string checked =
        fmt::format("{} templates, {} scenes, {} materials/meshes/animators, {} track pieces, {} whole tracks, "
                    "{} levels, {} AI paths, {} skins, {} UI packages, {} language files",
                    templates, scenes, resources, pieces, wholeTracks, levels, aiPaths, skins, uiPackages,
                    languageFiles);
    if (ok()) return "content ok: " + checked;
    return fmt::format("{} problem{} in the content ({} checked)", faults.size(), faults.size() == 1 ? "" : "s",
                       checked);
}

std::vector<std::string> ListResources(const fs::path& root, std::string_view folder, std::string_view extension) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path dir = root / folder;
    if (!fs::is_directory(dir, ec)) return out;
    // The error_code overloads keep the file system from throwing; an error ends the walk and the
    // names found so far are returned.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != extension) continue;
        // "Prefabs/Road/Bar20.json" under the root becomes "Prefabs/Road/Bar20", with forward
        // slashes on every platform.
        fs::path rel = fs::relative(it->path(), root, ec);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    // Directory order is unspecified, so sorting keeps the order of the results stable between
    // runs.
    std::sort(out.begin(), out.end());
    return out;
}

std::string ObjectPath(const engine::GameObject& object) {
    std::string path = object.name();
    // Walks upward and puts each parent in front: "DecoPostL", "Bar/DecoPostL",
    // "Bar20/Bar/DecoPostL".
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

std::vector<std::string> ComponentTypeNames(engine::Engine& engine, const engine::GameObject& object) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const engine::Component* c = object.GetComponentAt(i);
        const engine::ComponentType* type = engine.components().Find(std::type_index(typeid(*c)));
        // An unregistered type still adds an entry, so index i in the result matches component i
        // of the object.
        names.push_back(type ? type->name() : std::string());
    }
    return names;
}

ValidationReport ValidateContent(const fs::path& dataRoot) {
    ValidationReport report;
    FaultLog faults;
    std::error_code ec;
    // Tested before the Session is built, so a wrong path gives a single fault.
    if (!fs::is_directory(dataRoot, ec)) {
        faults.Add(dataRoot.string(), "", "not a data folder");
        report.faults = faults.lines();
        return report;
    }

    {
        // The layer file is one of the things checked, so the world starts on the default layers.
        session::Session game(session::SessionDescription::ContentOnly(dataRoot));
        engine::Engine& engine = game.engine();

        CheckContext context{dataRoot, faults, report, engine};
        CheckPhysicsLayers(context);
        const ModelFacts model = CheckModels(context);
        CheckTemplatesAndScenes(context);
        CheckRenderResources(context);
        const TrackLists lists = ReadTrackLists(context, model);
        CheckTrackPieces(context, lists);
        CheckWholeTracks(context, lists);
        CheckLevels(context, lists, model);
        CheckAiPaths(context);
        CheckUiPackages(context);
        CheckLanguageFiles(context);
    }
    report.faults = faults.lines();
    return report;
}

}  // namespace validate
