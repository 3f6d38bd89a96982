/*
 * Turns mesh data from a resource file into checked triangle geometry and works out what follows
 * from it, the normals and the bounding sphere. A load tries the plain-text reader first and falls
 * back to the JSON reader, which can say what is wrong. Both routes end in FinishMesh, so a loaded
 * mesh has passed Validate. The methods that rewrite normals or colours raise the version
 * themselves, and bounds() compares it to decide whether its cached sphere still holds.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/render/MeshText.h"
#include "engine/resources/ResourceFile.h"

namespace engine {
namespace {

// Has static storage because Extensions() hands out a span over it.
constexpr std::array<std::string_view, 1> kMeshExtensions = {".json"};

// Appends the vectors under `key` to `out`. A missing key succeeds and leaves `out` as it was, so
// the caller decides which keys are required. On failure the elements before the bad one stay in
// `out`.
template <int N>
bool ReadVectors(const nlohmann::json& json, std::string_view key, std::vector<glm::vec<N, float>>& out,
                 std::string& problem) {
    auto it = json.find(key);
    if (it == json.end()) return true;
    if (!it->is_array()) {
        problem = fmt::format("\"{}\" must be an array of {}-number arrays", key, N);
        return false;
    }
    out.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& v = (*it)[i];
        if (!v.is_array() || v.size() != N) {
            problem = fmt::format("\"{}\"[{}] must be an array of {} numbers", key, i, N);
            return false;
        }
        glm::vec<N, float> value;
        for (int k = 0; k < N; ++k) {
            if (!v[k].is_number()) {
                problem = fmt::format("\"{}\"[{}] must be an array of {} numbers", key, i, N);
                return false;
            }
            value[k] = v[k].get<float>();
        }
        out.push_back(value);
    }
    return true;
}

// Missing normals computed, then every length and index checked.
bool FinishMesh(Mesh& mesh, std::string& problem) {
    // An empty "normals" array counts as missing too. The placeholders give Validate matching
    // lengths, so its first pass gets as far as the indices.
    if (mesh.normals.empty()) {
        // Normals only make sense once the indices are known to be in range.
        mesh.normals.assign(mesh.positions.size(), glm::vec3(0, 1, 0));
        if (!mesh.Validate(problem)) return false;
        mesh.RecalculateNormals();
    }
    return mesh.Validate(problem);
}

}  // namespace

const Mesh::Bounds& Mesh::bounds() const {
    // The vertex count also catches positions added or removed without MarkChanged; moving one in
    // place changes neither value, so it needs the call. boundsVersion_ starts with all bits set,
    // so the first call computes.
    if (boundsVersion_ == version_ && boundsVertices_ == positions.size()) return bounds_;
    // The box's centre, then the farthest position from it: tight enough for culling and
    // always enclosing.
    bounds_ = Bounds{};
    if (!positions.empty()) {
        glm::vec3 lo = positions.front(), hi = positions.front();
        for (const glm::vec3& p : positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // Positions (0,0,0) and (2,0,0) give centre (1,0,0) and radius 1.
        bounds_.centre = (lo + hi) * 0.5f;
        float farthest = 0.0f;
        for (const glm::vec3& p : positions) farthest = std::max(farthest, glm::distance(p, bounds_.centre));
        bounds_.radius = farthest;
    }
    boundsVersion_ = version_;
    boundsVertices_ = positions.size();
    return bounds_;
}

bool Mesh::Validate(std::string& problem) const {
    const std::size_t n = positions.size();
    if (normals.size() != n) {
        problem = fmt::format("{} normals for {} positions", normals.size(), n);
        return false;
    }
    if (!colors.empty() && colors.size() != n) {
        problem = fmt::format("{} colours for {} positions", colors.size(), n);
        return false;
    }
    if (!uvs.empty() && uvs.size() != n) {
        problem = fmt::format("{} uvs for {} positions", uvs.size(), n);
        return false;
    }
    if (indices.size() % 3 != 0) {
        problem = fmt::format("{} triangle indices is not a multiple of 3", indices.size());
        return false;
    }
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // With 4 positions the highest index allowed is 3. With none, any index fails, and the
        // message prints 0 because n - 1 would wrap round in an unsigned type.
        if (indices[i] >= n) {
            problem = fmt::format("triangle index [{}] = {} is past the last vertex ({})", i, indices[i],
                                  n == 0 ? 0 : n - 1);
            return false;
        }
    }
    return true;
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    // Written as t + 2 < size so that an empty list cannot wrap below zero and a trailing partial
    // triangle is left out.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product's length is twice the face area: bigger faces weigh more.
        const glm::vec3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += face;
        normals[b] += face;
        normals[c] += face;
    }
    for (auto& n : normals) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out or have no area, has no
        // direction to scale, so it points straight up.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    MarkChanged();
}

void Mesh::SetUniformColor(const glm::vec4& color) {
    colors.assign(positions.size(), color);
    MarkChanged();
}

bool MeshFromJson(const nlohmann::json& json, Mesh& mesh, std::string& problem) {
    if (!json.is_object()) {
        problem = "a mesh must be a JSON object with \"positions\" and \"triangles\"";
        return false;
    }
    // Refusing unknown keys reports a misspelled optional key, such as "normal", instead of
    // silently dropping it. Keys starting with an underscore pass unread.
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        if (key != "positions" && key != "triangles" && key != "normals" && key != "colors" && key != "uvs" &&
            !key.starts_with('_')) {
            problem = fmt::format("unknown key \"{}\"", key);
            return false;
        }
    }
    if (!json.contains("positions") || !json.contains("triangles")) {
        problem = "a mesh needs \"positions\" and \"triangles\"";
        return false;
    }
    // These calls append, so `mesh` should arrive with empty arrays.
    if (!ReadVectors<3>(json, "positions", mesh.positions, problem)) return false;
    if (!ReadVectors<3>(json, "normals", mesh.normals, problem)) return false;
    if (!ReadVectors<4>(json, "colors", mesh.colors, problem)) return false;
    if (!ReadVectors<2>(json, "uvs", mesh.uvs, problem)) return false;
    const auto& tris = json["triangles"];
    if (!tris.is_array()) {
        problem = "\"triangles\" must be an array of vertex indices";
        return false;
    }
    for (std::size_t i = 0; i < tris.size(); ++i) {
        // An index written as 1.0 is stored as floating point and refused, although its value is
        // whole.
        if (!tris[i].is_number_integer() || tris[i].get<long long>() < 0) {
            problem = fmt::format("\"triangles\"[{}] must be a vertex index (an integer from 0)", i);
            return false;
        }
        mesh.indices.push_back(tris[i].get<std::uint32_t>());
    }
    return FinishMesh(mesh, problem);
}

std::span<const std::string_view> ResourceTraits<Mesh>::Extensions() { return kMeshExtensions; }

std::shared_ptr<const Mesh> ResourceTraits<Mesh>::Read(const std::filesystem::path& file, std::string_view path) {
    std::optional<std::string> text = resources::ReadWholeFile(file);  // logs why not
    if (!text) return nullptr;
    {
        // The plain form the content tools write is read straight from the text.
        auto mesh = std::make_shared<Mesh>();
        mesh->name = path;
        bool hasPositions = false;
        bool hasTriangles = false;
        std::string problem;
        // A failure here is silent: `problem` and the half-filled mesh go with this scope, and the
        // text is read again into a new mesh below.
        if (ReadPlainMeshText(*text, *mesh, hasPositions, hasTriangles) && hasPositions && hasTriangles &&
            FinishMesh(*mesh, problem)) {
            return mesh;
        }
    }
    // Anything else goes through the JSON reader, which also says what is wrong.
    std::optional<nlohmann::json> json = resources::ParseJsonText(*text, file.string());  // logs why not
    if (!json) return nullptr;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = path;
    std::string problem;
    if (!MeshFromJson(*json, *mesh, problem)) {
        Log::Errorf("{}: not a mesh: {}", file.string(), problem);
        return nullptr;
    }
    return mesh;
}

}  // namespace engine
