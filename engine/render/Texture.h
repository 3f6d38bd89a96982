#pragma once
// Texture: an RGBA8 image kept on the CPU, loaded from a PNG (stb_image) or generated in
// code. Renderers upload it once per id/version, like meshes.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/AssetId.h"
#include "engine/resources/Resources.h"

namespace engine {

class Texture {
public:
    Texture() = default;
    Texture(int width, int height, const glm::vec4& fill = glm::vec4(1.0f));

    // A w x h checkerboard of `cells` x `cells` squares in colours a and b.
    static Texture Checker(int width, int height, int cells, const glm::vec4& a, const glm::vec4& b);

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    // Rows top to bottom, 4 bytes (R, G, B, A) per pixel.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    glm::vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const glm::vec4& color);
    // Linear filtering when drawn (false: nearest, for pixel art and text).
    bool smooth = true;

    // Decodes a PNG (or any format stb_image reads) from memory; false with stb's reason.
    bool Decode(std::span<const std::uint8_t> bytes, std::string& problem);

    std::uint64_t id() const { return id_.value; }
    std::uint64_t version() const { return version_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    AssetId id_;
    std::uint64_t version_ = 0;
};

// Textures load by resource path ("Texture/Road" -> data/Texture/Road.png). A file that does
// not decode is logged naming the file and loads as null.
template <>
struct ResourceTraits<Texture> {
    static constexpr std::string_view kind = "texture";
    static std::span<const std::string_view> Extensions();  // .png .jpg
    static std::shared_ptr<const Texture> Read(const std::filesystem::path& file, std::string_view path);
};

}  // namespace engine
