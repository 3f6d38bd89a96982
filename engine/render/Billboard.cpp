/*
 * Builds the mesh for a line of text: a backing plate, then the glyph quads, scaled from font
 * units to metres and centred on the origin. The built mesh is cached together with copies of the
 * four fields it came from, and is rebuilt in place when one of them differs. The cache members
 * are mutable, so a const call can write to them.
 */
#include "engine/render/Billboard.h"

#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// stb_easy_font draws capitals 7 units tall; its y axis points down.
constexpr float kCapitalHeight = 7.0f;

// Corners run counter-clockwise as seen from +z, which matches the normal, and the indices split
// them into triangles 0-1-2 and 0-2-3. Colour and uv are filled in as well, so all the vertex
// arrays stay equally long.
void AddQuad(Mesh& m, glm::vec2 lo, glm::vec2 hi, float z, const glm::vec4& color) {
    const auto first = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    for (const auto& c : corners) {
        m.positions.emplace_back(c.x, c.y, z);
        m.normals.emplace_back(0.0f, 0.0f, 1.0f);
        m.colors.push_back(color);
        m.uvs.emplace_back(0.0f, 0.0f);
    }
    m.indices.insert(m.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

}  // namespace

const std::shared_ptr<Mesh>& TextMesh::GetMesh() const {
    if (mesh_ && builtText_ == text && builtSize_ == characterSize && builtBackground_ == backgroundColor &&
        builtColor_ == color)
        return mesh_;
    // The same Mesh object is refilled, so holders of the pointer see the new text; MarkChanged
    // below has to follow the refill.
    if (!mesh_) mesh_ = std::make_shared<Mesh>();
    Mesh& m = *mesh_;
    m.name = "Text";
    m.positions.clear();
    m.normals.clear();
    m.colors.clear();
    m.uvs.clear();
    m.indices.clear();

    std::string copy = text;  // stb_easy_font takes a mutable string
    const float scale = characterSize / kCapitalHeight;
    const float width = static_cast<float>(stb_easy_font_width(copy.data())) * scale;
    const float height = static_cast<float>(stb_easy_font_height(copy.data())) * scale;
    // 4 vertices of 16 bytes per quad; ~270 quads per 60 characters.
    std::vector<float> buffer(copy.size() * 4 * 4 * 40 + 64);
    const int quads = stb_easy_font_print(0.0f, 0.0f, copy.data(), nullptr, buffer.data(),
                                          static_cast<int>(buffer.size() * sizeof(float)));
    if (backgroundColor.a > 0.0f && !text.empty()) {
        const float pad = characterSize * 0.35f;
        // The plate lies 1 mm behind the glyphs at z 0, so the two do not share a depth.
        AddQuad(m, {-width * 0.5f - pad, -height * 0.5f - pad}, {width * 0.5f + pad, height * 0.5f + pad}, -0.001f,
                backgroundColor);
    }
    for (int q = 0; q < quads; ++q) {
        // Corners 0 and 2 of each quad are opposite; vertex i is at float index i*4.
        const float* v = &buffer[static_cast<std::size_t>(q) * 16];
        const glm::vec2 a(v[0] * scale - width * 0.5f, height * 0.5f - v[1] * scale - characterSize * 0.15f);
        const glm::vec2 b(v[8] * scale - width * 0.5f, height * 0.5f - v[9] * scale - characterSize * 0.15f);
        // Flipping y swaps which corner is lower, so min and max sort them again to keep AddQuad's
        // winding.
        AddQuad(m, glm::min(a, b), glm::max(a, b), 0.0f, color);
    }
    m.MarkChanged();
    builtText_ = text;
    builtSize_ = characterSize;
    builtBackground_ = backgroundColor;
    builtColor_ = color;
    return mesh_;
}

}  // namespace engine
