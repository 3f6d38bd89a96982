/*
 * Builds simple solids and surfaces as meshes, either from direct calls or from a JSON object that
 * names a shape. FromJson sets the defaults, lets ShapeArgs check the keys and overwrite them,
 * then calls one builder. Each builder appends to its own local mesh, vertices first and then
 * triangles that refer to them by index. Triangles wind counter-clockwise seen from outside, and a
 * change to the order of rows, columns or corners must keep that. Colours are left empty, which
 * means white.
 */
#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine::primitives {
namespace {

constexpr float kPi = glm::pi<float>();

// Grows the three arrays together so they stay equal in length, and returns the new vertex's index
// for use in AddTriangle.
std::uint32_t AddVertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat quad with corners a, b, c, d counter-clockwise seen from the side `n` points to.
void AddQuad(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
             const glm::vec3& n) {
    // The quad gets four vertices of its own, so neighbouring faces keep separate normals and the
    // edge between them stays sharp.
    const std::uint32_t i0 = AddVertex(m, a, n, {0, 0});
    const std::uint32_t i1 = AddVertex(m, b, n, {1, 0});
    const std::uint32_t i2 = AddVertex(m, c, n, {1, 1});
    const std::uint32_t i3 = AddVertex(m, d, n, {0, 1});
    AddTriangle(m, i0, i1, i2);
    AddTriangle(m, i0, i2, i3);
}

// Triangles of a (rows+1) x (cols+1) vertex grid laid out row by row; the layouts below
// order columns and rows so that (col, row) -> (col+1, row) -> (col+1, row+1) turns
// counter-clockwise about the outward normal.
void GridTriangles(Mesh& m, std::uint32_t first, int cols, int rows) {
    // A row holds one vertex more than it has cells. With first = 0 and cols = 2 the stride is 3,
    // so the cell at row 1, column 0 has a = 3, b = 4, d = 6, e = 7 and gives triangles 3,4,7 and
    // 3,7,6.
    const std::uint32_t stride = static_cast<std::uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
            const std::uint32_t b = a + 1, d = a + stride, e = d + 1;
            AddTriangle(m, a, b, e);
            AddTriangle(m, a, e, d);
        }
    }
}

}  // namespace

// `size` is the full extent, centred on the origin.
Mesh Box(const glm::vec3& size) {
    Mesh m;
    m.name = "Box";
    const glm::vec3 h = size * 0.5f;
    // Each face: normal, and two in-plane axes u, v with u x v = normal.
    const glm::vec3 axes[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : axes) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        // Multiplying an axis by h keeps the one half-length it points along. For size (2,4,6) the
        // +x face has c = (1,0,0), du = (0,0,-3), dv = (0,2,0), so its first corner is (1,-2,3).
        const glm::vec3 c = n * h, du = u * h, dv = v * h;
        AddQuad(m, c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
    }
    return m;
}

// Counts too small to enclose a volume are raised to 3 segments and 2 rings. The last column
// repeats the first one's positions with u = 1, so the texture does not run backwards across the
// seam.
Mesh Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Mesh m;
    m.name = "Sphere";
    // Rows from the south pole up; columns around y, towards -z first so the grid winds
    // counter-clockwise seen from outside.
    for (int r = 0; r <= rings; ++r) {
        // Latitude from -90 to +90 degrees: with 2 rings the rows lie at -90, 0 and 90.
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings) - kPi * 0.5f;
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::cos(phi) * std::cos(theta), std::sin(phi), -std::cos(phi) * std::sin(theta));
            AddVertex(m, n * radius, n,
                      {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    GridTriangles(m, 0, segments, rings);
    return m;
}

// The side and the caps have separate rim vertices, because the side's normals point outwards and
// the caps' point along y. The height is centred on the origin.
Mesh Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Mesh m;
    m.name = "Cylinder";
    const float h = height * 0.5f;
    for (int r = 0; r <= 1; ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n(std::cos(theta), 0.0f, -std::sin(theta));
            AddVertex(m, n * radius + glm::vec3(0, r == 0 ? -h : h, 0), n,
                      {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r)});
        }
    }
    GridTriangles(m, 0, segments, 1);
    // Caps: a fan around a centre vertex.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? -h : h;
        const glm::vec3 n(0, cap == 0 ? -1.0f : 1.0f, 0);
        const std::uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
        // The rim starts right after the centre vertex and, like the side, repeats its first point
        // at the end, so a + 1 below needs no wrap-around.
        const std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float x = std::cos(theta), z = -std::sin(theta);
            AddVertex(m, {x * radius, y, z * radius}, n, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
        }
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = first + static_cast<std::uint32_t>(s);
            // The rim runs the same way round for both caps, so the bottom one swaps two corners
            // to face down.
            if (cap == 0) AddTriangle(m, centre, a + 1, a);
            else AddTriangle(m, centre, a, a + 1);
        }
    }
    return m;
}

// `radius` reaches from the y axis to the middle of the tube: 0.5 with a tube of 0.2 gives an
// outer radius of 0.7 and a hole of 0.3. The grid closes on itself both ways, so both the last row
// and the last column repeat the first with their own uvs.
Mesh Torus(float radius, float tube, int segments, int sides) {
    segments = std::max(segments, 3);
    sides = std::max(sides, 3);
    Mesh m;
    m.name = "Torus";
    // Rows go around the tube (sides), columns around the y axis (segments).
    for (int r = 0; r <= sides; ++r) {
        const float phi = 2.0f * kPi * static_cast<float>(r) / static_cast<float>(sides);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 out(std::cos(theta), 0.0f, -std::sin(theta));
            // phi = 0 at the outer equator, rising to the top first.
            const glm::vec3 n = out * std::cos(phi) + glm::vec3(0, std::sin(phi), 0);
            AddVertex(m, out * radius + n * tube, n,
                      {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(sides)});
        }
    }
    GridTriangles(m, 0, segments, sides);
    return m;
}

// Lies at y = 0, centred on the origin and facing up. The uvs run once from 0 to 1 whatever the
// number of cells.
Mesh Plane(float width, float depth, int cells) {
    cells = std::max(cells, 1);
    Mesh m;
    m.name = "Plane";
    const glm::vec3 up(0, 1, 0);
    // Rows run from +z towards -z so the grid is counter-clockwise seen from above.
    for (int r = 0; r <= cells; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(cells);
        for (int c = 0; c <= cells; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(cells);
            AddVertex(m, {(u - 0.5f) * width, 0.0f, (0.5f - v) * depth}, up, {u, v});
        }
    }
    GridTriangles(m, 0, cells, cells);
    return m;
}

// Centred in x and z but standing on y = 0, unlike Box, which is centred in height too.
Mesh Wedge(const glm::vec3& size) {
    Mesh m;
    m.name = "Wedge";
    const float x = size.x * 0.5f, y = size.y, z = size.z * 0.5f;
    // Bottom (facing -y), back wall at +z, slope from the front edge up to the back top.
    AddQuad(m, {-x, 0, z}, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {0, -1, 0});
    AddQuad(m, {x, 0, z}, {x, y, z}, {-x, y, z}, {-x, 0, z}, {0, 0, 1});
    // Perpendicular to the slope's direction (0, size.y, size.z): their dot product is size.z *
    // size.y - size.y * size.z = 0.
    const glm::vec3 slope = glm::normalize(glm::vec3(0, size.z, -size.y));
    AddQuad(m, {-x, 0, -z}, {-x, y, z}, {x, y, z}, {x, 0, -z}, slope);
    // Triangular sides.
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? x : -x;
        const glm::vec3 n(side == 0 ? 1.0f : -1.0f, 0, 0);
        const std::uint32_t a = AddVertex(m, {sx, 0, -z}, n, {0, 0});
        const std::uint32_t b = AddVertex(m, {sx, 0, z}, n, {1, 0});
        const std::uint32_t c = AddVertex(m, {sx, y, z}, n, {1, 1});
        // The two sides mirror each other in x, which reverses the winding, so one of them swaps b
        // and c.
        if (side == 0) AddTriangle(m, a, c, b);
        else AddTriangle(m, a, b, c);
    }
    return m;
}

// Each face is a flat grid whose points are pulled onto the rounded surface. The radius cannot
// exceed the smallest half-length, or the inner box would turn inside out; a cube at that limit
// becomes a sphere.
Mesh RoundedBox(const glm::vec3& size, float radius, int segments) {
    segments = std::max(segments, 1);
    const glm::vec3 h = size * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    const glm::vec3 inner = h - glm::vec3(radius);
    // Grid coordinates along one face axis of half-length hh: the rounded band at each end
    // gets `segments` steps spaced by angle, the flat middle one step.
    auto coords = [&](float hh) {
        std::vector<float> c;
        // For hh = 0.5, radius 0.1 and 2 segments the values are about -0.5, -0.471, -0.4, 0.4,
        // 0.471, 0.5: 2 * (segments + 1) in all, in rising order.
        const float in = hh - radius;
        for (int i = 0; i <= segments; ++i) {
            c.push_back(-in - radius * std::cos(0.5f * kPi * static_cast<float>(i) / static_cast<float>(segments)));
        }
        for (int i = 0; i <= segments; ++i) {
            c.push_back(in + radius * std::sin(0.5f * kPi * static_cast<float>(i) / static_cast<float>(segments)));
        }
        return c;
    };
    Mesh m;
    m.name = "RoundedBox";
    const glm::vec3 axes[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : axes) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        // Each axis has a single non-zero component, so the dot product picks the matching
        // half-length whatever its sign.
        const float hu = glm::dot(glm::abs(u), h), hv = glm::dot(glm::abs(v), h), hn = glm::dot(glm::abs(n), h);
        const std::vector<float> cu = coords(hu), cv = coords(hv);
        const std::uint32_t first = static_cast<std::uint32_t>(m.positions.size());
        for (std::size_t j = 0; j < cv.size(); ++j) {
            for (std::size_t i = 0; i < cu.size(); ++i) {
                const glm::vec3 p = n * hn + u * cu[i] + v * cv[j];
                // q is the point of the inner box nearest to p, and the vertex lies `radius` away
                // from it towards p. In a unit cube with radius 0.1, an edge point with x = z =
                // 0.5 has q at 0.4 in both, d = 0.707 in both, and ends at about 0.471. Two faces
                // get the same position and normal along a shared edge, so the shading runs on
                // smoothly.
                const glm::vec3 q = glm::clamp(p, -inner, inner);
                glm::vec3 d = p - q;
                const float len = glm::length(d);
                // With a radius of zero p and q coincide, and the face normal stands in, which
                // gives a sharp-edged box.
                d = len > 1e-6f ? d / len : n;
                // The uvs come from the flat grid position, not the rounded one: 0.4 on a
                // half-length of 0.5 gives 0.9.
                AddVertex(m, q + d * radius, d,
                          {(cu[i] + hu) / (2.0f * hu), (cv[j] + hv) / (2.0f * hv)});
            }
        }
        // Rows advance along v; with u x v = n this grid is counter-clockwise from outside.
        const int cols = static_cast<int>(cu.size()) - 1, rows = static_cast<int>(cv.size()) - 1;
        // Counts from `first`, as each face adds its own block of vertices. 4 segments make 9 x 9
        // cells a face, 972 triangles in all.
        const std::uint32_t stride = static_cast<std::uint32_t>(cols + 1);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const std::uint32_t a = first + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
                AddTriangle(m, a, a + 1, a + stride + 1);
                AddTriangle(m, a, a + stride + 1, a + stride);
            }
        }
    }
    return m;
}

namespace {

// Reads the optional keys of one shape; each reader stores into the builder's values.
struct ShapeArgs {
    // Both are references, so the JSON and the problem text must outlive this object. In the
    // readers below a missing key succeeds and leaves the caller's default in place; `problem` is
    // written when they return false.
    const nlohmann::json& json;
    std::string& problem;

    bool Number(const char* key, float& out) const {
        auto it = json.find(key);
        if (it == json.end()) return true;
        if (!it->is_number() || it->get<float>() <= 0.0f) {
            problem = fmt::format("\"{}\" must be a positive number", key);
            return false;
        }
        out = it->get<float>();
        return true;
    }
    // Counts of segments, rings, sides and cells. The mesh grows with their product, so a
    // count is capped well above any shipped shape (the finest has 20).
    bool Count(const char* key, int& out, int least) const {
        constexpr std::int64_t kMost = 256;
        auto it = json.find(key);
        if (it == json.end()) return true;
        // An unsigned value beyond the signed range turns negative in the signed read, so it is
        // compared in its own type as well. 256 passes and 257 does not; a sphere at both limits
        // has 131072 triangles.
        if (!it->is_number_integer() || it->get<std::int64_t>() < least || it->get<std::int64_t>() > kMost ||
            (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(kMost))) {
            problem = fmt::format("\"{}\" must be an integer from {} to {}", key, least, kMost);
            return false;
        }
        out = static_cast<int>(it->get<std::int64_t>());
        return true;
    }
    bool Size(const char* key, glm::vec3& out) const {
        auto it = json.find(key);
        if (it == json.end()) return true;
        // The length is checked before the elements are indexed, since reading past the end of a
        // const array is undefined.
        if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !(*it)[2].is_number()) {
            problem = fmt::format("\"{}\" must be an array of 3 numbers", key);
            return false;
        }
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        return true;
    }
    bool OnlyKeys(std::initializer_list<std::string_view> keys) const {
        for (auto it = json.begin(); it != json.end(); ++it) {
            // Keys starting with an underscore are skipped, as in mesh files. Reading "shape" as a
            // string below relies on FromJson having checked it.
            if (it.key() == "shape" || it.key().starts_with('_')) continue;
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
                problem = fmt::format("shape \"{}\" has no key \"{}\"", json["shape"].get<std::string>(), it.key());
                return false;
            }
        }
        return true;
    }
};

}  // namespace

// Returns null with the reason in `problem` when the shape or one of its keys is wrong. OnlyKeys
// comes first in each branch, so a misspelled key is reported before any bad value.
std::shared_ptr<const Mesh> FromJson(const nlohmann::json& json, std::string& problem) {
    if (!json.is_object() || !json.contains("shape") || !json["shape"].is_string()) {
        problem = "a generated mesh is an object with a \"shape\" name";
        return nullptr;
    }
    const std::string shape = json["shape"].get<std::string>();
    ShapeArgs a{json, problem};
    glm::vec3 size(1.0f);
    float radius = 0.5f, tube = 0.2f, height = 1.0f, width = 10.0f, depth = 10.0f;
    int segments = 24, rings = 16, sides = 16, cells = 1;
    // Each branch either fills this or returns, so it holds a mesh by the last line.
    std::optional<Mesh> mesh;
    if (shape == "box" || shape == "wedge") {
        if (!a.OnlyKeys({"size"}) || !a.Size("size", size)) return nullptr;
        mesh = shape == "box" ? Box(size) : Wedge(size);
    } else if (shape == "sphere") {
        if (!a.OnlyKeys({"radius", "segments", "rings"}) || !a.Number("radius", radius) ||
            !a.Count("segments", segments, 3) || !a.Count("rings", rings, 2))
            return nullptr;
        mesh = Sphere(radius, segments, rings);
    } else if (shape == "cylinder") {
        if (!a.OnlyKeys({"radius", "height", "segments"}) || !a.Number("radius", radius) ||
            !a.Number("height", height) || !a.Count("segments", segments, 3))
            return nullptr;
        mesh = Cylinder(radius, height, segments);
    } else if (shape == "torus") {
        // Replaces the general default of 24 before Count runs, so a torus without "segments" gets
        // 32.
        segments = 32;
        if (!a.OnlyKeys({"radius", "tube", "segments", "sides"}) || !a.Number("radius", radius) ||
            !a.Number("tube", tube) || !a.Count("segments", segments, 3) || !a.Count("sides", sides, 3))
            return nullptr;
        mesh = Torus(radius, tube, segments, sides);
    } else if (shape == "plane") {
        if (!a.OnlyKeys({"width", "depth", "cells"}) || !a.Number("width", width) || !a.Number("depth", depth) ||
            !a.Count("cells", cells, 1))
            return nullptr;
        mesh = Plane(width, depth, cells);
    } else if (shape == "roundedBox") {
        // Set before the readers for the same reason: the general radius of 0.5 would turn the
        // default unit box into a sphere.
        radius = 0.1f;
        segments = 4;
        if (!a.OnlyKeys({"size", "radius", "segments"}) || !a.Size("size", size) || !a.Number("radius", radius) ||
            !a.Count("segments", segments, 1))
            return nullptr;
        mesh = RoundedBox(size, radius, segments);
    } else {
        problem = fmt::format("unknown shape \"{}\" (known: box, sphere, cylinder, torus, plane, wedge, roundedBox)",
                              shape);
        return nullptr;
    }
    return std::make_shared<const Mesh>(std::move(*mesh));
}

}  // namespace engine::primitives
