/*
 * Keeps RGBA8 pixels in memory and converts between them and 0..1 float colours, filling them from
 * one colour, a checkerboard or an encoded image. SetPixel and Decode both raise version_, which
 * tells a renderer that its uploaded copy is stale. On a resource load,
 * ResourceTraits<Texture>::Read gets the file's bytes, has Decode unpack them and returns the
 * texture as const.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>

#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/resources/ResourceFile.h"

namespace engine {
namespace {

// Tried in this order, so Road.png wins over a Road.jpg beside it.
constexpr std::array<std::string_view, 2> kTextureExtensions = {".png", ".jpg"};

// Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1.0 gives 255.5, which
// truncates to 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

Texture::Texture(int width, int height, const glm::vec4& fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    // Each write raises version_, so a 2 x 2 fill ends at version 4 and an empty texture stays at
    // 0.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) SetPixel(x, y, fill);
    }
}

Texture Texture::Checker(int width, int height, int cells, const glm::vec4& a, const glm::vec4& b) {
    Texture t(width, height, a);
    t.name = "Checker";
    cells = std::max(cells, 1);
    for (int y = 0; y < t.height_; ++y) {
        for (int x = 0; x < t.width_; ++x) {
            // Integer division finds the cell: with width 8 and 2 cells, x = 3 gives 0 and x = 4
            // gives 1.
            const int cx = x * cells / std::max(t.width_, 1), cy = y * cells / std::max(t.height_, 1);
            if ((cx + cy) % 2 == 1) t.SetPixel(x, y, b);
        }
    }
    return t;
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const glm::vec4& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    ++version_;
}

bool Texture::Decode(std::span<const std::uint8_t> bytes, std::string& problem) {
    int w = 0, h = 0, channels = 0;
    // The last argument forces four channels, so grey and RGB images also arrive as RGBA;
    // `channels` receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    // On failure the old size, pixels and version are left as they were.
    if (!data) {
        const char* reason = stbi_failure_reason();
        problem = reason ? reason : "unknown image error";
        return false;
    }
    width_ = w;
    height_ = h;
    pixels_.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    ++version_;
    return true;
}

std::span<const std::string_view> ResourceTraits<Texture>::Extensions() { return kTextureExtensions; }

std::shared_ptr<const Texture> ResourceTraits<Texture>::Read(const std::filesystem::path& file, std::string_view path) {
    std::optional<std::string> bytes = resources::ReadWholeFile(file);
    if (!bytes) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->name = path;
    std::string problem;
    if (!texture->Decode({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, problem)) {
        Log::Errorf("{}: not an image: {}", file.string(), problem);
        return nullptr;
    }
    return texture;
}

}  // namespace engine
