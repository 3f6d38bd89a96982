#pragma once
// Mesh: triangle geometry kept on the CPU (positions, normals, vertex colours, texture
// coordinates, indices). Renderers upload it; tests and tools read it directly.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/AssetId.h"
#include "engine/resources/Resources.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> positions;  // metres, in the object's local space
    std::vector<glm::vec3> normals;    // unit length, one per position
    std::vector<glm::vec4> colors;     // one per position (0-1), or empty for white
    std::vector<glm::vec2> uvs;        // one per position, or empty (all zero)
    // Triangles, three indices each; cross(b - a, c - a) points to the front side.
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }

    // False with the reason when the arrays disagree in length or an index is out of range.
    bool Validate(std::string& problem) const;
    // Sets every normal to the area-weighted average of the faces around its vertex.
    void RecalculateNormals();
    // Every vertex colour set to `color` (fills `colors`).
    void SetUniformColor(const glm::vec4& color);

    // Unique for the life of the process; with `version`, lets a renderer keep one upload
    // per mesh and notice edits.
    std::uint64_t id() const { return id_.value; }
    std::uint64_t version() const { return version_; }
    // Call after changing the arrays of a mesh that may already have been drawn.
    void MarkChanged() { ++version_; }

    // A sphere around every position, in local space (radius 0 for an empty mesh). Worked
    // out on first use and again after MarkChanged, so culling costs no pass over vertices.
    struct Bounds {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    const Bounds& bounds() const;

private:
    AssetId id_;
    std::uint64_t version_ = 0;
    mutable Bounds bounds_;
    mutable std::uint64_t boundsVersion_ = ~std::uint64_t{0};
    mutable std::size_t boundsVertices_ = 0;
};

// Reads a mesh from JSON:
//   { "positions": [[x,y,z], ...], "triangles": [0,1,2, ...],
//     "normals": [...], "colors": [[r,g,b,a], ...], "uvs": [[u,v], ...] }
// normals, colors and uvs are optional (missing normals are computed). False with the
// problem in words when the document is not such a mesh.
bool MeshFromJson(const nlohmann::json& json, Mesh& mesh, std::string& problem);

// Meshes load by resource path ("Meshes/Arrow" -> data/Meshes/Arrow.json). A file that is
// not a mesh is logged naming the file and loads as null.
template <>
struct ResourceTraits<Mesh> {
    static constexpr std::string_view kind = "mesh";
    static std::span<const std::string_view> Extensions();  // .json
    static std::shared_ptr<const Mesh> Read(const std::filesystem::path& file, std::string_view path);
};

}  // namespace engine
