#pragma once
// TemplateSource: where the templates and scenes that code names by path come from. The
// engine core parses and builds templates but reads no files; the packaged resources
// (engine/resources) install themselves here when they are given their data folder.
// Until a source is set, loading by path logs an error and gives null.
#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class ComponentRegistry;
class Template;

struct TemplateSource {
    // A template file by resource path ("Prefabs/Key"); null when it cannot be loaded
    // (the source logs why). Template::Load and nested templates go through it.
    std::function<std::shared_ptr<const Template>(std::string_view path)> loadTemplate;
    // A scene by name ("Demo0"), checked against `registry`; null when it cannot be
    // loaded (logged). SceneManager::LoadScene(name) goes through it.
    std::function<std::shared_ptr<const Template>(std::string_view name, const ComponentRegistry& registry)>
        loadScene;

    static void Set(TemplateSource source);
    static const TemplateSource& Current();
};

}  // namespace engine
