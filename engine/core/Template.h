#pragma once
// Template: a parsed, checked JSON object tree ("prefab") or scene, ready to be built into
// game objects by Instantiate or SceneManager. The format is described in data/README.md
// ("Templates and scenes"). Parsing checks every key, component type and field against
// the ComponentRegistry; any problem is logged as "FILE: PATH: problem" and the parse
// fails, so a broken file never builds half an object tree. Parsing never throws.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine {

class ComponentRegistry;

// A Ref field's targets, found when the template was parsed: for each path, the child
// indices to follow from the scope (the root of the template file the component was
// written in; in a scene file, the list of scene roots, so the first index picks a root).
struct TemplateRef {
    std::string field;
    bool list = false;
    int scopeUp = 0;  // parents to climb from the component's object to the scope root; -1: scene roots
    std::vector<std::vector<std::size_t>> targets;
    std::vector<std::string> paths;  // as written, for messages
};

struct TemplateComponent {
    std::string type;
    bool enabled = true;            // behaviours only
    nlohmann::json fields;          // the entry without "type" and "enabled"; already checked
    std::vector<TemplateRef> refs;  // Ref fields (also present, unresolved, in `fields`)
    std::string where;              // "data/X.json: Road/Plate/components[1] (Type)" for messages
};

struct TemplateNode {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};  // local, metres
    glm::vec3 rotation{0.0f};  // local Euler angles, degrees
    glm::vec3 scale{1.0f};
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    // Most levels of objects a template or scene may have, counting the roots and the
    // trees of nested templates. The deepest shipped tree has 5; the parser, the builder
    // and the destruction of an object tree each recurse once per level, so a hostile file
    // nesting thousands of children would overflow the stack. 100 is twenty times the
    // deepest shipped tree and a small fraction of the stack.
    static constexpr int kMaxDepth = 100;

    // Finds nested templates ({"template": "Prefabs/Key"}); the default is the installed
    // TemplateSource. Returns null when the path cannot be loaded (the loader logs why).
    using Loader = std::function<std::shared_ptr<const Template>(std::string_view path)>;

    // A template file: one object tree. `file` names the source in messages
    // ("data/Prefabs/Key.json").
    static std::shared_ptr<const Template> Parse(const nlohmann::json& json, std::string file,
                                                 const ComponentRegistry& registry, const Loader& loader = {});
    // A scene file: {"objects": [trees...], "settings": {...}}.
    static std::shared_ptr<const Template> ParseScene(const nlohmann::json& json, std::string file,
                                                      const ComponentRegistry& registry, const Loader& loader = {});

    // The template at resource path `path` from the installed TemplateSource (the packaged
    // resources: Resources::Load<Template>(path), with the current Engine's registry).
    static std::shared_ptr<const Template> Load(std::string_view path);

    const std::string& file() const { return file_; }
    bool isScene() const { return isScene_; }
    // The one tree of a template file; the first root of a scene.
    const TemplateNode& root() const { return roots_.front(); }
    const std::vector<TemplateNode>& roots() const { return roots_; }
    // Scene settings (fog, sky, ...) for the modules that read them; null for templates.
    const nlohmann::json& settings() const { return settings_; }
    // Levels of objects in the deepest tree (1: the roots have no children).
    int height() const { return height_; }

private:
    friend class TemplateParser;
    std::string file_;
    bool isScene_ = false;
    std::vector<TemplateNode> roots_;
    nlohmann::json settings_;
    int height_ = 1;
};


}  // namespace engine
