/*
 * Stores the named colours and textures of materials, reads materials from JSON and holds
 * per-renderer colour overrides. Loading runs from ResourceTraits<Material>::Read, which parses
 * the file, through MaterialFromJson, which fills a fresh Material key by key and loads the
 * textures it names. Failures come back as a problem text, and Read logs it along with the file.
 * LoadSharedMaterial hands out the cached instance as writable, so edits through it reach all
 * holders of that material.
 */
#include "engine/render/Material.h"

#include <array>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceFile.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 1> kMaterialExtensions = {".json"};

// Wraps the shared colour reader to add the key's name to the problem text.
bool ReadColor(const nlohmann::json& j, std::string_view key, glm::vec4& out, std::string& problem) {
    if (field::ReadColor(j, out)) return true;
    problem = fmt::format("\"{}\" must be {}, got {}", key, field::kColorExpects, field::Describe(j));
    return false;
}

// Writes to `out` after all checks have passed, so a failed read leaves the caller's value as it
// was.
bool ReadVec2(const nlohmann::json& j, std::string_view key, glm::vec2& out, std::string& problem) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = glm::vec2(j[0].get<float>(), j[1].get<float>());
        return true;
    }
    problem = fmt::format("\"{}\" must be an array of 2 numbers, got {}", key, field::Describe(j));
    return false;
}

}  // namespace

glm::vec4 Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? glm::vec4(1.0f) : it->second;
}

// The lookup works on the string_view directly; a std::string is built just when the property is
// new to the map.
void Material::SetColor(std::string_view property, const glm::vec4& color) {
    auto it = colors_.find(property);
    if (it == colors_.end()) colors_.emplace(std::string(property), color);
    else it->second = color;
}

// Always true for "_Color", which the map holds from construction and nothing here erases.
bool Material::HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }

// "_MainTex" goes to the public mainTexture field and never into the map. GetTexture makes the
// same test, so code that sets the field and code that uses the property name see one texture.
void Material::SetTexture(std::string_view property, std::shared_ptr<const Texture> texture) {
    if (property == "_MainTex") {
        mainTexture = std::move(texture);
        return;
    }
    auto it = textures_.find(property);
    if (it == textures_.end()) textures_.emplace(std::string(property), std::move(texture));
    else it->second = std::move(texture);
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view property) const {
    if (property == "_MainTex") return mainTexture;
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTextureScale(std::string_view property, const glm::vec2& scale) {
    if (property != "_MainTex") {
        Log::Warnf("Material \"{}\": only \"_MainTex\" has a texture scale, not \"{}\"", name, property);
        return;
    }
    mainTextureScale = scale;
}

// Unlike the setter, asking for another property logs nothing and gives a scale of 1.
glm::vec2 Material::GetTextureScale(std::string_view property) const {
    return property == "_MainTex" ? mainTextureScale : glm::vec2(1.0f);
}

// Applies keys as it meets them and stops at the first problem, so a false return can leave the
// material partly changed. Keys that are absent leave the material's present values alone. The
// JSON library iterates an object's keys in sorted order, not file order: "color" comes before
// "colors" and "mainTexture" before "textures". A "_Color" inside "colors" therefore wins over
// "color", and a "_MainTex" inside "textures" wins over "mainTexture".
bool MaterialFromJson(const nlohmann::json& json, Material& material, std::string& problem) {
    if (!json.is_object()) {
        problem = fmt::format("a material must be a JSON object, got {}", field::Describe(json));
        return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        // Top-level keys with a leading underscore are skipped whatever they hold, which leaves
        // room for notes. A "_TopColor" placed here instead of under "colors" has no effect and
        // gives no message.
        if (key.starts_with('_')) continue;
        if (key == "shader") {
            if (!v.is_string()) {
                problem = fmt::format("\"shader\" must be a name, got {}", field::Describe(v));
                return false;
            }
            material.shader = v.get<std::string>();
            // A new shader has to be added to this test and to the message below, or materials
            // that name it will not load.
            if (material.shader != "Lit" && material.shader != "Unlit" && material.shader != "Skybox/Gradient" &&
                material.shader != "Skybox/Cube") {
                problem = fmt::format("unknown shader \"{}\" (known: Lit, Unlit, Skybox/Gradient, Skybox/Cube)",
                                      material.shader);
                return false;
            }
        } else if (key == "color") {
            glm::vec4 c;
            if (!ReadColor(v, key, c, problem)) return false;
            material.SetColor(c);
        } else if (key == "colors") {
            if (!v.is_object()) {
                problem = fmt::format("\"colors\" must be an object of named colours, got {}", field::Describe(v));
                return false;
            }
            for (auto c = v.begin(); c != v.end(); ++c) {
                glm::vec4 value;
                if (!ReadColor(c.value(), c.key(), value, problem)) return false;
                // Property names are not checked against the shader, so a misspelt one is stored
                // and simply never matches a lookup for the right name.
                material.SetColor(c.key(), value);
            }
        } else if (key == "mainTexture") {
            if (!v.is_string()) {
                problem = fmt::format("\"mainTexture\" must be a resource path, got {}", field::Describe(v));
                return false;
            }
            material.mainTexture = Resources::Load<Texture>(v.get<std::string>());
            // A missing texture fails the whole material rather than falling back to plain colour,
            // which is what a null mainTexture would mean when drawn.
            if (!material.mainTexture) {
                problem = fmt::format("texture \"{}\" does not load", v.get<std::string>());
                return false;
            }
        } else if (key == "textures") {
            if (!v.is_object()) {
                problem = fmt::format("\"textures\" must be an object of texture paths, got {}", field::Describe(v));
                return false;
            }
            for (auto t = v.begin(); t != v.end(); ++t) {
                if (!t.value().is_string()) {
                    problem = fmt::format("\"textures.{}\" must be a resource path, got {}", t.key(),
                                          field::Describe(t.value()));
                    return false;
                }
                auto texture = Resources::Load<Texture>(t.value().get<std::string>());
                if (!texture) {
                    problem = fmt::format("texture \"{}\" does not load", t.value().get<std::string>());
                    return false;
                }
                material.SetTexture(t.key(), std::move(texture));
            }
        } else if (key == "tiling") {
            // Reading straight into the field is fine because ReadVec2 leaves it alone on failure.
            if (!ReadVec2(v, key, material.mainTextureScale, problem)) return false;
        } else if (key == "offset") {
            if (!ReadVec2(v, key, material.mainTextureOffset, problem)) return false;
        } else {
            problem = fmt::format("unknown key \"{}\"", key);
            return false;
        }
    }
    return true;
}

// Casting const away is well defined because Read creates the object as a non-const Material. A
// null from a failed load passes through the cast as null.
std::shared_ptr<Material> LoadSharedMaterial(std::string_view path) {
    // The resource cache keeps the one instance; handing it out writable is what makes a
    // material shared.
    return std::const_pointer_cast<Material>(Resources::Load<Material>(path));
}

std::span<const std::string_view> ResourceTraits<Material>::Extensions() { return kMaterialExtensions; }

// The material is returned once the whole file has been accepted; on a problem the half-filled
// object is dropped here.
std::shared_ptr<const Material> ResourceTraits<Material>::Read(const std::filesystem::path& file,
                                                               std::string_view path) {
    std::optional<nlohmann::json> json = resources::ReadJsonFile(file);  // logs why not
    if (!json) return nullptr;
    auto material = std::make_shared<Material>();
    material->name = path;
    std::string problem;
    if (!MaterialFromJson(*json, *material, problem)) {
        Log::Errorf("{}: not a material: {}", file.string(), problem);
        return nullptr;
    }
    return material;
}

void MaterialPropertyBlock::SetColor(std::string_view property, const glm::vec4& color) {
    auto it = colors_.find(property);
    if (it == colors_.end()) colors_.emplace(std::string(property), color);
    else it->second = color;
}

// A block starts with no colours, not even "_Color", so the fallback applies until one is set.
// Material::GetColor gives white for unknown names instead.
glm::vec4 MaterialPropertyBlock::GetColor(std::string_view property, const glm::vec4& fallback) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

bool MaterialPropertyBlock::HasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

}  // namespace engine
