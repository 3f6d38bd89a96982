#pragma once
// Templates and scenes as packaged resources: Resources::Load<Template>("Prefabs/Key")
// reads data/Prefabs/Key.json and parses it with the current Engine's component registry.
// Resources::SetRoot installs these as the engine's TemplateSource, so Template::Load and
// SceneManager::LoadScene(name) read from the data folder.
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/Template.h"
#include "engine/core/TemplateSource.h"
#include "engine/resources/Resources.h"

namespace engine {

template <>
struct ResourceTraits<Template> {
    static constexpr std::string_view kind = "template";
    static std::span<const std::string_view> Extensions();  // .json
    static std::shared_ptr<const Template> Read(const std::filesystem::path& file, std::string_view path);
};

// Templates from Resources::Load<Template>, scenes from data/scenes/<name>.json.
TemplateSource PackagedTemplates();

}  // namespace engine
