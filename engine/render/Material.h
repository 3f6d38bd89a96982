#pragma once
// Material: how a surface is drawn: a shader ("Lit", "Unlit", "Skybox/Gradient",
// "Skybox/Cube"), a main colour "_Color", a main texture "_MainTex" with tiling and offset,
// and other named colours and textures (the gradient sky's "_TopColor", "_HorizonColor",
// "_BottomColor"; the cube sky's "_RightTex" / "_RightColor" and so on per face). Renderers share materials:
// changing a shared material's colour changes every renderer that uses it, at once.
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace engine {

class Material {
public:
    std::string name;
    // "Lit" (directional light, ambient, fog), "Unlit" (colour x texture, fog) or a sky
    // shader ("Skybox/Gradient", "Skybox/Cube").
    std::string shader = "Lit";
    std::shared_ptr<const Texture> mainTexture;   // "_MainTex"; null draws plain colour
    glm::vec2 mainTextureScale{1.0f, 1.0f};       // tiling: repeats across the uvs
    glm::vec2 mainTextureOffset{0.0f, 0.0f};

    // "_Color" and any other colour property by name; unknown names read as white.
    glm::vec4 GetColor(std::string_view property = "_Color") const;
    void SetColor(std::string_view property, const glm::vec4& color);
    void SetColor(const glm::vec4& color) { SetColor("_Color", color); }
    bool HasColor(std::string_view property) const;

    // Named textures: "_MainTex" is mainTexture; others are read by the shaders that use
    // them (the cube sky's faces). Null when not set.
    void SetTexture(std::string_view property, std::shared_ptr<const Texture> texture);
    std::shared_ptr<const Texture> GetTexture(std::string_view property) const;

    // Tiling of a texture property; only "_MainTex" has one (others are logged and ignored).
    void SetTextureScale(std::string_view property, const glm::vec2& scale);
    glm::vec2 GetTextureScale(std::string_view property) const;

private:
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textures_;
    std::map<std::string, glm::vec4, std::less<>> colors_{{"_Color", glm::vec4(1.0f)}};
};

// Reads a material from JSON:
//   { "shader": "Lit", "color": [r,g,b,a], "mainTexture": "Texture/Road",
//     "tiling": [u,v], "offset": [u,v], "colors": { "_TopColor": [r,g,b,a] },
//     "textures": { "_RightTex": "Texture/SkyRight" } }
// Every key is optional. A texture path that does not load is a problem.
bool MaterialFromJson(const nlohmann::json& json, Material& material, std::string& problem);

// The material at a resource path, shared by everyone who asks for the same path: edits
// show on every renderer that uses it (the cached copy is the shared one). Null, logged,
// when it does not load.
std::shared_ptr<Material> LoadSharedMaterial(std::string_view path);

// Materials load by resource path ("Materials/Track" -> data/Materials/Track.json); use
// LoadSharedMaterial to get a handle that can be changed.
template <>
struct ResourceTraits<Material> {
    static constexpr std::string_view kind = "material";
    static std::span<const std::string_view> Extensions();  // .json
    static std::shared_ptr<const Material> Read(const std::filesystem::path& file, std::string_view path);
};

// Per-renderer overrides that leave the shared material untouched. Only "_Color" is drawn.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view property, const glm::vec4& color);
    // The override for `property`, or `fallback` when the block does not set it.
    glm::vec4 GetColor(std::string_view property, const glm::vec4& fallback) const;
    bool HasColor(std::string_view property) const;
    bool isEmpty() const { return colors_.empty(); }
    void Clear() { colors_.clear(); }

private:
    std::map<std::string, glm::vec4, std::less<>> colors_;
};

}  // namespace engine
