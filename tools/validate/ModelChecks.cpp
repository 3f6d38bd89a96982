/*
 * Reads the race tuning, the skin catalogue and the AI paths through the game's models and adds
 * rules on file names, missing files and wheel templates. CheckModels fills the ModelFacts that
 * later checks depend on, and its skin ids decide which wheel templates are loaded here. Reads run
 * inside Capture, so what the readers log is recorded under the file being read.
 */
#include "tools/validate/ModelChecks.h"

#include <algorithm>
#include <charconv>
#include <string>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/Template.h"
#include "engine/resources/Resources.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/ToolsModel.h"
#include "game/wheels/AiData.h"

namespace validate {

namespace {

bool HasComponent(const engine::TemplateNode& node, std::string_view type) {
    return std::any_of(node.components.begin(), node.components.end(),
                       [&](const engine::TemplateComponent& c) { return c.type == type; });
}

// A skin's wheel template: body, ball collider and wheel behaviour on the root, and the
// scaled model at child 0 -> child 0.
void CheckWheelTemplate(CheckContext& context, int id) {
    const std::string path = fmt::format("Prefabs/Wheel{}", id);
    const std::string file = DataFile(path);
    std::shared_ptr<const engine::Template> wheel;
    const std::size_t logged = context.faults.Capture(file, [&] { wheel = engine::Template::Load(path); });
    if (!wheel) {
        // Anything logged during the load already explains the failure, so this line is added only
        // for a silent one.
        if (logged == 0) context.faults.Add(file, "", fmt::format("missing: the template of skin {}", id));
        return;
    }
    const engine::TemplateNode& root = wheel->root();
    // Each absent component gets its own fault, so one run shows all that the root lacks.
    for (std::string_view type : {"Rigidbody", "SphereCollider", "WheelControl"}) {
        if (!HasComponent(root, type)) {
            context.faults.Add(file, root.name, fmt::format("no {}: a wheel's root carries Rigidbody, SphereCollider and WheelControl", type));
        }
    }
    if (root.children.empty() || root.children[0].children.empty()) {
        context.faults.Add(file, root.name, "no child 0 -> child 0: the wheel's model that grows and shrinks");
    }
}

// "12_1" -> true
bool IsAiPathName(std::string_view name) {
    const std::size_t sep = name.find('_');
    // An underscore at either end leaves one number empty, so "_1" and "12_" fail. The return
    // below also refuses "1_2_3" and "a_1".
    if (sep == std::string_view::npos || sep == 0 || sep + 1 == name.size()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c == '_' || (c >= '0' && c <= '9'); }) &&
           name.find('_', sep + 1) == std::string_view::npos;
}

}  // namespace

ModelFacts CheckModels(CheckContext& context) {
    ModelFacts facts;
    const std::string cfg = DataFile("cfg/RacingWheelModelData");
    std::string loadError;
    const std::size_t logged = context.faults.Capture(cfg, [&] {
        const game::RacingWheelModel& model = game::RacingWheelModel::inst();
        facts.modelLoaded = model.loaded();
        // Taken even when the model did not load, so CheckLevels then works with the value the
        // model holds and not with the default in ModelFacts.
        facts.levelLoopMax = model.levelLoopMax;
        loadError = model.loadError();
    });
    // The model logs what is wrong; this covers a refusal that logged nothing.
    if (!facts.modelLoaded && logged == 0) {
        context.faults.Add(cfg, "", loadError.empty() ? "the race tuning does not load" : loadError);
    }

    const std::string tools = DataFile("bundle/toolsData");
    context.faults.Capture(tools, [&] {
        game::ToolsModel& model = game::ToolsModel::inst();
        model.LoadData();
        // Leaves skinIds empty, so a catalogue that fails to load also gets the "no skins" fault
        // below.
        if (!model.loaded()) return;
        facts.skinIds = model.catalogueOrder;
    });
    if (facts.skinIds.empty()) context.faults.Add(tools, "", "no skins: the race needs at least the skin in use (0)");
    for (int id : facts.skinIds) {
        CheckWheelTemplate(context, id);
        ++context.report.skins;
    }
    return facts;
}

void CheckAiPaths(CheckContext& context) {
    const std::vector<std::string> paths = ListResources(context.root, "LevelData/Ai");
    std::vector<std::string> missing;
    for (int n = 1; n <= kAiPathFiles; ++n) {
        // The search relies on ListResources returning sorted paths. For n = 7 it looks for
        // "LevelData/Ai/7_1".
        if (!std::binary_search(paths.begin(), paths.end(), fmt::format("LevelData/Ai/{}_1", n))) {
            missing.push_back(fmt::format("{}_1", n));
        }
    }
    if (!missing.empty()) {
        // All gaps share one line: without files 3 and 8 it starts "3_1, 8_1 missing".
        context.faults.Add("data/LevelData/Ai", "",
                           fmt::format("{} missing: the race picks its AI paths from 1_1 to {}_1",
                                       fmt::join(missing, ", "), kAiPathFiles));
    }
    // Every file in the folder is read, including ones outside the range above, such as 12_2.
    for (const std::string& path : paths) {
        const std::string file = DataFile(path);
        ++context.report.aiPaths;
        // The view points into path, which outlives it. A file with a bad name is still parsed
        // below.
        const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
        if (!IsAiPathName(name)) {
            context.faults.Add(file, "", "file name: AI paths are named {level}_{n}, e.g. 12_1");
        }
        std::shared_ptr<const engine::TextAsset> text;
        context.faults.Capture(file, [&] { text = engine::Resources::Load<engine::TextAsset>(path); });
        if (!text) continue;
        std::string problem;
        std::optional<game::AiData> data;
        context.faults.Capture(file, [&] { data = game::AiData::FromJson(text->text, problem); });
        // The reader names the key or position, and refuses steps out of increasing z.
        if (!data) context.faults.Add(file, "", problem.empty() ? "does not read as an AI path" : problem);
    }
}

}  // namespace validate
