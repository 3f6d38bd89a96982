// Generated meshes: counts, unit normals, outward-facing counter-clockwise triangles, and
// one mesh for one description.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Checks the generated meshes and how they are shared. Each shape is tested against expected
// counts, unit normals, winding and extents, and shapes described in JSON are tested for their
// result or for the exact text of the refusal. A template is then instantiated twice to show that
// equal descriptions end in one Mesh object, and a last test covers the id a mesh keeps or changes
// when moved or copied. Expected counts are written as products, so they can be followed back to
// the segment arguments.
struct ShapeCase {
    const char* name;
    Mesh mesh;
    std::size_t vertices;   // 0: not checked
    std::size_t triangles;  // 0: not checked
    bool convex;            // every face also points away from the centroid
};

// Grids have one more row and column of vertices than cells: the sphere with 12 by 8 has 13 * 9 =
// 117 vertices and 12 * 8 * 2 = 192 triangles. The wedge's five flat sides share no vertices: two
// triangles and three quads give 6 + 12 = 18. The plane counts as not convex here because its
// centroid lies in its own surface, which would make the outward test zero.
std::vector<ShapeCase> Shapes() {
    return {
        {"box", primitives::Box({2, 1, 3}), 24, 12, true},
        {"sphere", primitives::Sphere(0.5f, 12, 8), 13 * 9, 12 * 8 * 2, true},
        {"cylinder", primitives::Cylinder(0.5f, 2.0f, 10), 11 * 2 + 2 * 12, 10 * 2 + 10 * 2, true},
        {"torus", primitives::Torus(1.0f, 0.25f, 16, 8), 17 * 9, 16 * 8 * 2, false},
        {"plane", primitives::Plane(4, 2, 3), 16, 18, false},
        {"wedge", primitives::Wedge({1, 1, 2}), 18, 8, true},
        {"roundedBox", primitives::RoundedBox({1, 2, 1}, 0.2f, 3), 0, 0, true},
    };
}

TEST(MeshPrimitives, CountsNormalsAndWinding) {
    for (const ShapeCase& c : Shapes()) {
        SCOPED_TRACE(c.name);
        const Mesh& m = c.mesh;
        std::string problem;
        // Stops the test on an invalid mesh, before its indices are used to look up positions.
        ASSERT_TRUE(m.Validate(problem)) << problem;
        if (c.vertices) {
            EXPECT_EQ(m.vertexCount(), c.vertices);
        }
        if (c.triangles) {
            EXPECT_EQ(m.triangleCount(), c.triangles);
        }
        for (const auto& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);

        glm::vec3 centroid(0.0f);
        for (const auto& p : m.positions) centroid += p;
        // The mean of the vertices lies inside a convex shape, which is what the inward test
        // relies on.
        centroid /= static_cast<float>(m.vertexCount());
        int wrongWinding = 0, inward = 0;
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                            cc = m.positions[m.indices[t + 2]];
            const glm::vec3 face = glm::cross(b - a, cc - a);
            // Without this skip a zero cross product would count as wrong winding, since the test
            // below also rejects 0.
            if (glm::length(face) < 1e-6f) continue;  // a pole's degenerate triangle
            // The sum is not normalised, as only the sign of the dot product matters.
            const glm::vec3 normal = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
            if (glm::dot(face, normal) <= 0.0f) ++wrongWinding;
            if (c.convex && glm::dot(face, (a + b + cc) / 3.0f - centroid) <= 0.0f) ++inward;
        }
        EXPECT_EQ(wrongWinding, 0) << "triangles wound against their normals";
        EXPECT_EQ(inward, 0) << "triangles facing into a convex shape";
    }
}

TEST(MeshPrimitives, SizesAreWhatWasAsked) {
    auto extent = [](const Mesh& m) {
        // The limits start reversed, so the first vertex replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& p : m.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        return std::pair{lo, hi};
    };
    struct Case {
        const char* name;
        Mesh mesh;
        glm::vec3 lo, hi;
    };
    // The torus reaches 1 + 0.25 = 1.25 sideways and 0.25 up and down. The box is centred on the
    // origin, while the wedge stands on y = 0. Rounding the box's edges must not change its outer
    // size.
    const Case cases[] = {
        {"box", primitives::Box({2, 1, 3}), {-1, -0.5f, -1.5f}, {1, 0.5f, 1.5f}},
        {"torus", primitives::Torus(1.0f, 0.25f), {-1.25f, -0.25f, -1.25f}, {1.25f, 0.25f, 1.25f}},
        {"wedge", primitives::Wedge({1, 0.5f, 2}), {-0.5f, 0, -1}, {0.5f, 0.5f, 1}},
        {"roundedBox", primitives::RoundedBox({1, 2, 1}, 0.2f), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"plane", primitives::Plane(4, 2), {-2, 0, -1}, {2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto [lo, hi] = extent(c.mesh);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], c.lo[i], 1e-4f);
            EXPECT_NEAR(hi[i], c.hi[i], 1e-4f);
        }
    }
}

TEST(MeshPrimitives, ShapesFromData) {
    std::string problem;
    auto torus = primitives::FromJson({{"shape", "torus"}, {"radius", 0.4}, {"tube", 0.1}, {"segments", 8}, {"sides", 4}},
                                      problem);
    ASSERT_TRUE(torus) << problem;
    EXPECT_EQ(torus->triangleCount(), 8u * 4u * 2u);

    struct Bad {
        nlohmann::json json;
        const char* problem;
    };
    // The messages are compared whole, so a change of wording or of the list of known shapes must
    // be made here too. The count 4294967297 would become 1 if cut to 32 bits and so pass as
    // valid.
    const Bad bad[] = {
        {{{"shape", "cone"}}, "unknown shape \"cone\" (known: box, sphere, cylinder, torus, plane, wedge, roundedBox)"},
        {{{"shape", "box"}, {"radius", 1}}, "shape \"box\" has no key \"radius\""},
        {{{"shape", "sphere"}, {"radius", -1}}, "\"radius\" must be a positive number"},
        {{{"shape", "torus"}, {"sides", 2}}, "\"sides\" must be an integer from 3 to 256"},
        // The mesh grows with the counts: a huge one is refused, not allocated (nor wrapped).
        {{{"shape", "sphere"}, {"segments", 2000000000}}, "\"segments\" must be an integer from 3 to 256"},
        {{{"shape", "plane"}, {"cells", 4294967297u}}, "\"cells\" must be an integer from 1 to 256"},
        {{{"shape", "cylinder"}, {"segments", 18446744073709551615u}}, "\"segments\" must be an integer from 3 to 256"},
        {{{"size", {1, 1, 1}}}, "a generated mesh is an object with a \"shape\" name"},
    };
    for (const Bad& b : bad) {
        // Cleared so that the text of the case before cannot stand in for a missing one.
        problem.clear();
        EXPECT_FALSE(primitives::FromJson(b.json, problem)) << b.json.dump();
        EXPECT_EQ(problem, b.problem);
    }
}

// A shape described in a template is made once: every copy built from the template, and
// every other filter with the same description, shows that one mesh.
TEST(MeshPrimitives, OneDescriptionMakesOneSharedMesh) {
    Engine engine;
    // The parser is given this registry, so MeshFilter has to be in it first.
    RegisterRenderComponents(engine.components());
    const auto filter = [](const nlohmann::json& mesh) {
        return nlohmann::json{{"name", "Part"}, {"components", {{{"type", "MeshFilter"}, {"mesh", mesh}}}}};
    };
    const nlohmann::json ball = {{"shape", "sphere"}, {"radius", 0.5}, {"segments", 8}, {"rings", 4}};
    const nlohmann::json json = {
        {"name", "Piece"},
        {"children", {filter(ball), filter(ball), filter({{"shape", "sphere"}, {"radius", 0.6}})}}};
    auto piece = Template::Parse(json, "Piece.json", engine.components());
    ASSERT_TRUE(piece);
    // Returns the raw pointer, so the checks compare identity and not equal geometry.
    auto meshOf = [](GameObject* copy, std::size_t child) {
        return copy->transform().GetChild(child)->gameObject().GetComponent<MeshFilter>()->mesh.get();
    };
    GameObject* a = Object::Instantiate(*piece);
    GameObject* b = Object::Instantiate(*piece);
    ASSERT_NE(meshOf(a, 0), nullptr);
    EXPECT_EQ(meshOf(a, 0), meshOf(a, 1));
    EXPECT_EQ(meshOf(a, 0), meshOf(b, 0));
    // The third child differs in its radius and leaves out the counts, so it must get its own
    // mesh.
    EXPECT_NE(meshOf(a, 0), meshOf(a, 2));
    EXPECT_EQ(meshOf(a, 0)->triangleCount(), 8u * 4u * 2u);
    // The cache is reached through static calls and not through this engine, so the test empties
    // it itself.
    Resources::ClearCache();
}

TEST(Mesh, CopiesAreNewMeshesForRenderers) {
    Mesh a = primitives::Box();
    Mesh b = a;
    EXPECT_NE(a.id(), b.id());
    // Read before the move, after which the old mesh should not be asked.
    const std::uint64_t id = a.id();
    Mesh moved = std::move(a);
    EXPECT_EQ(moved.id(), id);
}

}  // namespace
}  // namespace engine
