#include "engine/resources/TemplateResource.h"

#include <array>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceFile.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 1> kTemplateExtensions = {".json"};

std::shared_ptr<const Template> ReadScene(std::string_view name, const ComponentRegistry& registry) {
    const std::string path = fmt::format("scenes/{}", name);
    // A scene is parsed into its template once per load; the document is let go after.
    std::shared_ptr<const JsonAsset> json = Resources::Read<JsonAsset>(path);
    if (!json) return nullptr;  // logged by Resources
    return Template::ParseScene(json->json, fmt::format("data/{}.json", path), registry);
}

}  // namespace

std::span<const std::string_view> ResourceTraits<Template>::Extensions() { return kTemplateExtensions; }

std::shared_ptr<const Template> ResourceTraits<Template>::Read(const std::filesystem::path& file,
                                                               std::string_view path) {
    const std::string name = fmt::format("data/{}{}", path, file.extension().string());
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Errorf("{}: templates need a live Engine (its component registry)", name);
        return nullptr;
    }
    // The document is parsed for the template and let go: the template keeps what it needs.
    std::optional<nlohmann::json> json = resources::ReadJsonFile(file);
    if (!json) return nullptr;  // logged with the file and the problem
    return Template::Parse(*json, name, engine->components());
}

TemplateSource PackagedTemplates() {
    return TemplateSource{
        [](std::string_view path) { return Resources::Load<Template>(path); },
        &ReadScene,
    };
}

}  // namespace engine
