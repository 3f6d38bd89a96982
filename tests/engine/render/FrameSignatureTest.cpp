// The frame fingerprint a renderer keeps its picture by: the same frame gives the same
// signature, and any change of what is drawn (a pose, a mesh edit, a material, a colour,
// particles, the sky, the camera, fog, light or the target's size) gives another.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/render/FrameSignature.h"
#include "engine/render/MeshPrimitives.h"

namespace engine {
namespace {

// Fills a small RenderFrame with one mesh item, one billboard and one particle quad, camera and
// fog switched on, and compares the values SceneSignature returns for it. The test first expects
// equal values for the same drawn objects, then applies one edit at a time to a fresh fixture and
// expects a different value. The frame's item keeps a raw pointer to the fixture's own material,
// so a fixture has to outlive its frame and must not be copied.
struct Fixture {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>(primitives::Box());
    std::shared_ptr<Texture> texture = std::make_shared<Texture>(2, 2);
    Material material;
    RenderFrame frame;

    Fixture() {
        material.mainTexture = texture;
        DrawItem d;
        d.mesh = mesh;
        d.material = &material;
        frame.opaque.push_back(d);
        frame.hasCamera = true;
        frame.settings.fog = true;
        BillboardItem dust;
        // The count matches the one quad pushed below; the particle cases edit that quad.
        dust.particleCount = 1;
        frame.billboards.push_back(dust);
        frame.particles.push_back(ParticleQuad{});
    }
};

TEST(FrameSignatureTest, ChangesWithAnythingDrawnAndOnlyThen) {
    Fixture steady;
    const std::uint64_t base = SceneSignature(steady.frame, 640, 360);
    EXPECT_EQ(SceneSignature(steady.frame, 640, 360), base) << "the same frame, the same signature";
    // A second fixture owns another mesh and material, so its item is pointed at the first one's
    // objects before the two can match.
    Fixture copy;
    copy.mesh = steady.mesh;
    copy.frame.opaque[0].mesh = steady.mesh;
    copy.frame.opaque[0].material = &steady.material;
    EXPECT_EQ(SceneSignature(copy.frame, 640, 360), base) << "built again from the same objects";

    struct Change {
        const char* what;
        std::function<void(Fixture&)> apply;
    };
    // Two rows leave the geometry alike: MarkChanged moves no vertex, and the other mesh is an
    // equal box. Both must still give a new signature.
    const Change changes[] = {
        {"an object moves", [](Fixture& f) { f.frame.opaque[0].model[3].x += 0.001f; }},
        {"its colour", [](Fixture& f) { f.frame.opaque[0].color.g = 0.9f; }},
        {"its mesh is edited", [](Fixture& f) { f.mesh->MarkChanged(); }},
        {"another mesh", [](Fixture& f) { f.frame.opaque[0].mesh = std::make_shared<Mesh>(primitives::Box()); }},
        {"the material's tiling", [](Fixture& f) { f.material.mainTextureScale.x = 2; }},
        {"the material's shader", [](Fixture& f) { f.material.shader = "Unlit"; }},
        {"its texture is edited", [](Fixture& f) { f.texture->SetPixel(0, 0, {0, 0, 0, 1}); }},
        {"one more object", [](Fixture& f) { f.frame.opaque.push_back(f.frame.opaque[0]); }},
        {"a particle moves", [](Fixture& f) { f.frame.particles[0].position.y = 0.5f; }},
        {"a particle fades", [](Fixture& f) { f.frame.particles[0].color.a = 0.5f; }},
        {"a billboard's tint", [](Fixture& f) { f.frame.billboards[0].color.r = 0.5f; }},
        {"the camera turns", [](Fixture& f) { f.frame.view[0][1] = 0.1f; }},
        {"the field of view", [](Fixture& f) { f.frame.projection[1][1] = 2.0f; }},
        {"the fog colour", [](Fixture& f) { f.frame.settings.fogColor.r = 0.1f; }},
        {"the fog's end", [](Fixture& f) { f.frame.settings.fogEndDistance = 99.0f; }},
        {"the sky", [](Fixture& f) { f.frame.settings.skyTop.b = 0.2f; }},
        {"the light", [](Fixture& f) { f.frame.lightColor.r = 0.2f; }},
        {"the background", [](Fixture& f) { f.frame.background.g = 0.7f; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // A fresh fixture keeps the edits from adding up. Its objects are new too, so it is
        // compared with its own earlier value, not with base.
        Fixture f;
        const std::uint64_t before = SceneSignature(f.frame, 640, 360);
        c.apply(f);
        EXPECT_NE(SceneSignature(f.frame, 640, 360), before);
    }
    // One pixel more in width is enough.
    EXPECT_NE(SceneSignature(steady.frame, 641, 360), base) << "the target's size";
}

}  // namespace
}  // namespace engine
