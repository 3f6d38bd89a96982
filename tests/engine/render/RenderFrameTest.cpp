// What the frame builder hands the renderer beyond meshes: particle systems as sorted
// world-space quad batches among the other billboards, animated colours landing in one
// renderer's property block, and the scene's sky settings (cube faces, errors naming the
// scene).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFrame.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Builds scenes in a live engine, runs RenderFrameBuilder on them and inspects the RenderFrame
// that comes out. The fixture supplies the engine, a camera and one frame that is refilled by each
// build, so the tests add objects, build and read the result. They cover particle batches and
// their order, tints and animated colours, culling by bounds, the choice of far meshes and the sky
// settings. Tests that loop over cases destroy their object and run a zero-length frame before the
// next case, because item counts would otherwise include it. Files are loaded from this data
// folder.
const std::filesystem::path kData = std::filesystem::path(ROLL_SOURCE_DIR) / "tests/engine/render/data";

// All three components must agree within 1e-4.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// Current and start values are set alike, as for a particle just born, and the lifetime of 10
// keeps it from expiring during a test.
Particle At(glm::vec3 position, float size, glm::vec4 color, float rotationDegrees = 0.0f) {
    Particle p;
    p.position = position;
    p.size = p.startSize = size;
    p.color = p.startColor = color;
    p.rotation = rotationDegrees;
    p.remainingLifetime = p.startLifetime = 10.0f;
    return p;
}

// A camera at the origin looking down +z, so a point's distance is its length.
class FrameBuilderTest : public ::testing::Test {
protected:
    // The engine member exists before this body runs. The resource root is set and the components
    // are registered before a test can load a file or parse a template.
    FrameBuilderTest() {
        Resources::SetRoot(kData);
        RegisterRenderComponents(engine.components());
        GameObject::Create("Camera")->AddComponent<Camera>();
    }
    // Runs while the engine member still exists, and keeps loaded assets from reaching the next
    // test through the static cache.
    ~FrameBuilderTest() override { Resources::ClearCache(); }

    // Emission is switched off, so the system holds just the particles a test hands to
    // SetParticles and the counts stay exact.
    ParticleSystem* AddSystem(const char* name, glm::vec3 position, SimulationSpace space) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0.0f;
        ps->SetSimulationSpace(space);
        return ps;
    }
    // Returns the fixture's own frame. The next call refills it, so a reference kept from an
    // earlier call then shows the new contents.
    const RenderFrame& Build() {
        builder.Build(9.0f / 16.0f, frame);
        return frame;
    }

    // Declared first and so destroyed last, after the builder and the frame.
    Engine engine;
    RenderFrameBuilder builder;
    RenderFrame frame;
};

TEST_F(FrameBuilderTest, ParticlesBecomeOneWorldSpaceBatchPerSystem) {
    struct Case {
        SimulationSpace space;
        glm::vec3 expectedNear;  // world position of the particle at (0, 0, 1) in simulation space
    };
    // The system stands at (5, 0, 10). In world space the particle stays at (0, 0, 1); in local
    // space the position is added, giving (5, 0, 11).
    for (const Case& c : {Case{SimulationSpace::World, {0, 0, 1}}, Case{SimulationSpace::Local, {5, 0, 11}}}) {
        SCOPED_TRACE(c.space == SimulationSpace::World ? "world space" : "local space");
        ParticleSystem* ps = AddSystem("Sparks", {5, 0, 10}, c.space);
        const std::vector<Particle> in = {At({0, 0, 1}, 0.5f, {1, 0, 0, 1}, 90.0f), At({0, 0, 3}, 0.25f, {0, 1, 0, 0.5f})};
        // The nearer particle is handed over first, so the order checked below has to come from
        // sorting.
        ps->SetParticles(in);
        ASSERT_EQ(ps->particleCount(), 2);

        const RenderFrame& f = Build();
        ASSERT_EQ(f.billboards.size(), 1u);
        const BillboardItem& batch = f.billboards[0];
        EXPECT_EQ(batch.particleCount, 2u);
        EXPECT_EQ(batch.texture, SoftDotTexture()) << "no renderer: the soft dot";
        ASSERT_EQ(f.particles.size(), 2u);
        // Far first: the particle at z = 3 (sim space) is drawn before the one at z = 1.
        const ParticleQuad& far = f.particles[batch.firstParticle];
        const ParticleQuad& near = f.particles[batch.firstParticle + 1];
        EXPECT_TRUE(Near(near.position, c.expectedNear)) << near.position.x << " " << near.position.z;
        // The two particles are 2 apart in z, and the system is neither turned nor scaled, so the
        // gap is the same in both spaces.
        EXPECT_TRUE(Near(far.position, c.expectedNear + glm::vec3(0, 0, 2)));
        // In local space the distances are sqrt(5*5 + 11*11), about 12.1, and sqrt(5*5 + 13*13),
        // about 13.9.
        EXPECT_GT(far.distance, near.distance);
        EXPECT_FLOAT_EQ(near.size, 0.5f);
        EXPECT_EQ(near.color, glm::vec4(1, 0, 0, 1));
        EXPECT_NEAR(near.rotation, glm::radians(90.0f), 1e-5f) << "degrees become radians";
        EXPECT_EQ(far.color, glm::vec4(0, 1, 0, 0.5f));
        Object::Destroy(&ps->gameObject());
        // Lets the destruction take effect before the next case, which expects a single billboard.
        engine.Frame(0.0);
    }
}

TEST_F(FrameBuilderTest, BatchesSortWithTextAndSpritesAndSkipEmptyOrHiddenSystems) {
    // The objects are created out of distance order, so creation order cannot pass for sorting.
    ParticleSystem* farSystem = AddSystem("Far", {0, 0, 30}, SimulationSpace::Local);
    const std::vector<Particle> two = {At({0, 0, 0}, 1, glm::vec4(1)), At({0, 0, 1}, 1, glm::vec4(1))};
    farSystem->SetParticles(two);
    ParticleSystem* nearSystem = AddSystem("Near", {0, 0, 5}, SimulationSpace::Local);
    const std::vector<Particle> one = {At({0, 0, 0}, 1, glm::vec4(1))};
    nearSystem->SetParticles(one);
    // It gets no particles, so it must add no batch.
    AddSystem("Empty", {0, 0, 8}, SimulationSpace::Local);
    ParticleSystem* hidden = AddSystem("Hidden", {0, 0, 9}, SimulationSpace::Local);
    hidden->SetParticles(one);
    // This system does hold a particle; the disabled renderer alone has to keep it out.
    hidden->gameObject().AddComponent<ParticleSystemRenderer>()->enabled = false;
    GameObject* tag = GameObject::Create("Tag");
    tag->transform().SetPosition({0, 0, 12});
    tag->AddComponent<TextMesh>()->text = "P1";
    GameObject* star = GameObject::Create("Star");
    star->transform().SetPosition({0, 0, 40});
    star->AddComponent<SpriteRenderer>();

    const RenderFrame& f = Build();
    // Six objects are made, but the empty and the hidden system drop out, which leaves distances
    // 40, 30, 12 and 5.
    ASSERT_EQ(f.billboards.size(), 4u);
    // A count of 0 tells a sprite or text apart from a particle batch, which has at least one
    // quad.
    EXPECT_EQ(f.billboards[0].particleCount, 0u) << "sprite at 40 m";
    EXPECT_EQ(f.billboards[1].particleCount, 2u) << "far system at 30 m";
    EXPECT_EQ(f.billboards[2].particleCount, 0u) << "text at 12 m";
    EXPECT_EQ(f.billboards[3].particleCount, 1u) << "near system at 5 m";
    // Two quads from the far system and one from the near; the hidden system's particle must not
    // be stored either.
    EXPECT_EQ(f.particles.size(), 3u);
    for (std::size_t i = 1; i < f.billboards.size(); ++i) {
        EXPECT_GE(f.billboards[i - 1].distance, f.billboards[i].distance);
    }
    // Each batch's range points at its own quads.
    EXPECT_NEAR(f.particles[f.billboards[3].firstParticle].position.z, 5.0f, 1e-4f);

    // A steady frame reuses the storage of the last one.
    const ParticleQuad* storage = f.particles.data();
    // The scene has not changed, so the three quads fit the storage already there. A different
    // address would mean the list was allocated again.
    Build();
    EXPECT_EQ(f.particles.data(), storage);
}

TEST_F(FrameBuilderTest, ParticleRendererPicksTextureAndTint) {
    ParticleSystem* ps = AddSystem("Smoke", {0, 0, 5}, SimulationSpace::World);
    const std::vector<Particle> one = {At({0, 0, 5}, 1, glm::vec4(1))};
    ps->SetParticles(one);
    auto* look = ps->gameObject().AddComponent<ParticleSystemRenderer>();
    // The material supplies both texture and tint at first; the second half of the test then
    // overrides each on the renderer.
    look->material = std::make_shared<Material>();
    look->material->SetColor({0.5f, 0.5f, 1, 1});
    look->material->mainTexture = Resources::Load<Texture>("Texture/Sky2");
    ASSERT_TRUE(look->material->mainTexture);

    // Using at(0) makes a missing billboard throw instead of reading past the end of the list.
    EXPECT_EQ(Build().billboards.at(0).texture, look->material->mainTexture);
    EXPECT_EQ(frame.billboards[0].color, glm::vec4(0.5f, 0.5f, 1, 1));
    look->texture = Resources::Load<Texture>("Texture/Sky4");
    // The animated colour replaces the tint and is not multiplied with it: a product with (0.5,
    // 0.5, 1, 1) would give red 0.5, while 1 is expected.
    look->SetAnimatedColor({1, 0, 0, 1});
    EXPECT_EQ(Build().billboards.at(0).texture, look->texture) << "its own texture wins over the material's";
    EXPECT_EQ(frame.billboards[0].color, glm::vec4(1, 0, 0, 1));
    // The override must stay on the renderer, since other objects may share the material.
    EXPECT_EQ(look->material->GetColor(), glm::vec4(0.5f, 0.5f, 1, 1));
}

// Each key is a time followed by red, green, blue and alpha. Lamp goes from red at 0 to blue at 1,
// while Flag has a single key and so keeps one colour. The paths name children of the object that
// carries the Animator.
constexpr const char* kBlink = R"({
  "states": [{"name": "Blink", "length": 1, "loop": true, "tracks": [
    {"path": "Lamp", "property": "color", "keys": [[0, 1, 0, 0, 1], [1, 0, 0, 1, 1]]},
    {"path": "Flag", "property": "color", "keys": [[0, 0, 1, 0, 0.5]]}]}]
})";

TEST_F(FrameBuilderTest, AnimatorColourTrackChangesOnlyItsRenderer) {
    auto shared = std::make_shared<Material>();
    shared->SetColor({1, 1, 1, 1});
    GameObject* root = GameObject::Create("Signals");
    GameObject* lamps[2] = {};
    const char* names[2] = {"Lamp", "Other"};
    // Both boxes use one material, so a colour written into the material would show on both. They
    // stand at the origin around the camera and still count as in view.
    for (int i = 0; i < 2; ++i) {
        lamps[i] = GameObject::Create(names[i], &root->transform());
        lamps[i]->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(primitives::Box({1, 1, 1}));
        lamps[i]->AddComponent<MeshRenderer>()->SetSharedMaterial(shared);
    }
    GameObject* flag = GameObject::Create("Flag", &root->transform());
    flag->transform().SetPosition({0, 0, 10});
    flag->AddComponent<SpriteRenderer>()->color = {1, 1, 1, 1};
    std::string problem;
    auto controller = AnimatorController::FromJson(nlohmann::json::parse(kBlink), "Animators/Blink", problem);
    ASSERT_TRUE(controller) << problem;
    root->AddComponent<Animator>()->SetController(controller);

    // Two steps of 0.25 bring a clip of length 1 to time 0.5.
    engine.Frame(0.25);
    engine.Frame(0.25);  // half way through the clip
    const RenderFrame& f = Build();
    ASSERT_EQ(f.opaque.size(), 2u);
    // At half time red has gone from 1 to 0.5 and blue from 0 to 0.5, with alpha 1 throughout.
    const glm::vec4 halfway(0.5f, 0, 0.5f, 1);
    // The checks by index expect the items in creation order, Lamp before Other.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(f.opaque[0].color, halfway, 1e-4f)))
        << f.opaque[0].color.r << " " << f.opaque[0].color.b;
    EXPECT_EQ(f.opaque[1].color, glm::vec4(1.0f)) << "the other user of the material keeps its colour";
    EXPECT_EQ(shared->GetColor(), glm::vec4(1.0f)) << "the shared material is untouched";
    ASSERT_EQ(f.billboards.size(), 1u);
    // With one key there is nothing to blend, so the value at 0.5 is the key itself, alpha
    // included.
    EXPECT_EQ(f.billboards[0].color, glm::vec4(0, 1, 0, 0.5f)) << "sprites take the track too";
    MaterialPropertyBlock block;
    lamps[1]->GetComponent<MeshRenderer>()->GetPropertyBlock(block);
    // The lamp without a track must not have been given a property block entry, not even one with
    // an unchanged colour.
    EXPECT_TRUE(block.isEmpty());
}

// The camera at the origin looks down +z (60 degrees tall, 0.3-1000 m): a mesh is left out
// only when its bounds lie wholly outside that view; anything reaching into it is drawn.
TEST_F(FrameBuilderTest, MeshesOutsideTheViewAreLeftOut) {
    struct Case {
        const char* what;
        glm::vec3 position;
        float scale;
        bool drawn;
    };
    // At z = 10 the view reaches 10 * tan(30 degrees), about 5.8, upward, so y = 100 is far
    // outside. The box at 1005 with scale 20 spans z from 995 to 1015 and crosses the far plane at
    // 1000. The one at x = 40 with scale 60 starts at x = 10 and extends to z = 40, where the view
    // is wide enough to meet it.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, 1, true},
        {"behind", {0, 0, -10}, 1, false},
        {"beyond the far plane", {0, 0, 1010}, 1, false},
        {"reaching over the far plane", {0, 0, 1005}, 20, true},
        {"far to the right", {100, 0, 10}, 1, false},
        {"far above", {0, 100, 10}, 1, false},
        {"big, centred outside, reaching in", {40, 0, 10}, 60, true},
        {"around the camera", {0, 0, -0.5f}, 3, true},
    };
    // One unit box serves all cases, so the outcome depends on each object's position and scale
    // and not on the mesh's own bounds.
    auto box = std::make_shared<Mesh>(primitives::Box({1, 1, 1}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = GameObject::Create(c.what);
        go->transform().SetPosition(c.position);
        go->transform().SetLocalScale(glm::vec3(c.scale));
        go->AddComponent<MeshFilter>()->mesh = box;
        go->AddComponent<MeshRenderer>();
        EXPECT_EQ(Build().opaque.size(), c.drawn ? 1u : 0u);
        // The same object hosted in the UI is drawn wherever it stands.
        builder.BuildForSubtree(*go, frame);
        // The frame is refilled rather than added to: the count is 1 whether or not the camera
        // build before had drawn the object.
        EXPECT_EQ(frame.opaque.size(), 1u);
        Object::Destroy(go);
        // Without this the next case would still count the present object.
        engine.Frame(0.0);
    }
}

// A filter's far mesh stands in once the camera is more than farFrom world radii from the
// near mesh's centre (a unit box: radius sqrt(0.75)), in perspective only; the UI always
// shows the near mesh.
TEST_F(FrameBuilderTest, FarMeshStandsInBeyondItsDistanceInRadii) {
    struct Case {
        const char* what;
        float distance;  // along +z from the camera
        float scale;
        bool orthographic;
        bool far;
    };
    // About 8.66 units. The cases stay 0.01 to either side of it, which checks the limit without
    // depending on an exact tie.
    const float reach = 10.0f * std::sqrt(0.75f);  // farFrom 10 at scale 1
    // Scale 2 doubles the radius and so the reach, to about 17.32. A distance of 9.66 is then
    // still near, while 17.42 is beyond.
    const Case cases[] = {
        {"near", 5, 1, false, false},
        {"just inside the reach", reach - 0.01f, 1, false, false},
        {"just beyond the reach", reach + 0.01f, 1, false, true},
        {"beyond, but scaled up", reach + 1.0f, 2, false, false},
        {"scaled up, beyond the scaled reach", 2 * reach + 0.1f, 2, false, true},
        {"far, through an orthographic camera", 50, 1, true, false},
    };
    // The two meshes have the same shape but are separate objects, so the pointer shows which was
    // chosen and the bounds are the same for both.
    auto nearMesh = std::make_shared<Mesh>(primitives::Box({1, 1, 1}));
    auto farMesh = std::make_shared<Mesh>(primitives::Box({1, 1, 1}));
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One camera serves all cases, so its mode is set anew each time and does not carry over
        // from the case before.
        camera->orthographic = c.orthographic;
        camera->orthographicSize = 100.0f;
        GameObject* go = GameObject::Create(c.what);
        go->transform().SetPosition({0, 0, c.distance});
        go->transform().SetLocalScale(glm::vec3(c.scale));
        auto* filter = go->AddComponent<MeshFilter>();
        filter->mesh = nearMesh;
        filter->farMesh = farMesh;
        filter->farFrom = 10.0f;
        go->AddComponent<MeshRenderer>();
        // Must hold before the first item is read below.
        ASSERT_EQ(Build().opaque.size(), 1u);
        EXPECT_EQ(frame.opaque[0].mesh, c.far ? farMesh : nearMesh);
        builder.BuildForSubtree(*go, frame);
        ASSERT_EQ(frame.opaque.size(), 1u);
        EXPECT_EQ(frame.opaque[0].mesh, nearMesh) << "the UI shows the near mesh";
        Object::Destroy(go);
        engine.Frame(0.0);
    }
}

// "farMesh" and "farFrom" come from a template; every copy shares the loaded far mesh, and
// a far mesh that does not load is an error naming it.
TEST_F(FrameBuilderTest, FarMeshIsReadFromATemplate) {
    // Takes the far mesh as JSON, so a test can pass a path or a value of the wrong type through
    // the same template.
    const auto part = [](const nlohmann::json& far) {
        return nlohmann::json{{"name", "Part"},
                              {"components", {{{"type", "MeshFilter"}, {"mesh", "Meshes/Triangle"}, {"farMesh", far},
                                               {"farFrom", 12.5}}}}};
    };
    auto good = Template::Parse(part("Meshes/Triangle"), "Part.json", engine.components());
    ASSERT_TRUE(good);
    GameObject* a = Object::Instantiate(*good);
    GameObject* b = Object::Instantiate(*good);
    const MeshFilter* fa = a->GetComponent<MeshFilter>();
    ASSERT_TRUE(fa->farMesh);
    // Compares the pointers of two separate copies, so loading the far mesh once per copy would
    // fail here.
    EXPECT_EQ(fa->farMesh, b->GetComponent<MeshFilter>()->farMesh);
    EXPECT_EQ(fa->farMesh, fa->mesh) << "one resource path, one mesh";
    EXPECT_FLOAT_EQ(b->GetComponent<MeshFilter>()->farFrom, 12.5f);

    // One path that leads to no file, and one value that is not a path at all.
    for (const nlohmann::json& bad : {nlohmann::json("Meshes/Missing"), nlohmann::json(3)}) {
        SCOPED_TRACE(bad.dump());
        // Started before parsing, so it also collects what is logged while the copy is made.
        LogCapture log;
        auto parsed = Template::Parse(part(bad), "Part.json", engine.components());
        // The error may come while parsing or while loading. If a template is returned, its copy
        // must have a null far mesh; in both cases the log is checked.
        if (parsed) {
            GameObject* copy = Object::Instantiate(*parsed);
            EXPECT_FALSE(copy->GetComponent<MeshFilter>()->farMesh);
        }
        bool named = false;
        for (const auto& e : log.entries()) {
            // Field and file have to appear in the same entry. The |= keeps an earlier match when
            // later entries do not fit.
            named |= e.text.find("farMesh") != std::string::npos && e.text.find("Part.json") != std::string::npos;
        }
        EXPECT_TRUE(named) << "an entry names the file and the field";
        // On failure the whole log is printed, which shows what was reported instead.
        if (!named) {
            for (const auto& e : log.entries()) ADD_FAILURE() << "logged: " << e.text;
        }
    }
}

// Bounds follow a mesh's edits once it says it changed: a mesh moved into view is drawn.
TEST_F(FrameBuilderTest, EditedMeshIsCulledByItsNewBounds) {
    auto mesh = std::make_shared<Mesh>(primitives::Box({1, 1, 1}));
    // The vertices are moved and not the object, so the transform stays at the origin and the
    // mesh's bounds alone decide.
    for (glm::vec3& p : mesh->positions) p.z -= 50.0f;  // behind the camera
    GameObject* go = GameObject::Create("Moved");
    go->AddComponent<MeshFilter>()->mesh = mesh;
    go->AddComponent<MeshRenderer>();
    // This build sees the bounds behind the camera first, so the later one has to notice that they
    // moved.
    EXPECT_TRUE(Build().opaque.empty());
    for (glm::vec3& p : mesh->positions) p.z += 60.0f;
    // The positions were written directly, so this call is what announces the edit.
    mesh->MarkChanged();
    EXPECT_EQ(Build().opaque.size(), 1u);
    // The centre went from 0 to -50 and then up by 60, to 10. The radius is half the box's
    // diagonal, sqrt(0.75), and a shift does not alter it.
    EXPECT_NEAR(mesh->bounds().centre.z, 10.0f, 1e-4f);
    EXPECT_NEAR(mesh->bounds().radius, std::sqrt(0.75f), 1e-4f);
}

class SkySettingsTest : public FrameBuilderTest {
protected:
    // Parses a scene that has settings but no objects, and loads it. A failed ASSERT here leaves
    // this helper only; the calling test goes on, so its later checks may fail as well.
    void Load(const char* name, const nlohmann::json& settings) {
        const nlohmann::json scene = {{"settings", settings}, {"objects", nlohmann::json::array()}};
        auto parsed = Template::ParseScene(scene, std::string(name) + ".json", engine.components());
        ASSERT_TRUE(parsed);
        ASSERT_TRUE(SceneManager::LoadScene(name, *parsed));
    }
};

TEST_F(SkySettingsTest, CubeFacesFromColoursTexturesOrAMaterial) {
    // The faces are stored in the order right, left, up, down, front, back, so index 2 is the
    // textured face and index 5 the back. The single 4x4 texture sets the size for the five
    // colours.
    Load("Colours", {{"skybox", {{"cube", {{"right", {1, 0, 0}}, {"left", {0, 1, 0}}, {"up", "Texture/Sky4"},
                                           {"down", {0, 0, 1}}, {"front", {1, 1, 0}}, {"back", {0, 1, 1}}}}}}});
    const RenderSettings& s = Build().settings;
    ASSERT_EQ(s.skyKind, SkyboxKind::Cube);
    ASSERT_TRUE(s.skyFaces[2]);
    EXPECT_EQ(s.skyFaces[2], Resources::Load<Texture>("Texture/Sky4"));
    for (const auto& face : s.skyFaces) {
        ASSERT_TRUE(face);
        EXPECT_EQ(face->width(), 4) << "colour faces take the texture faces' size";
        EXPECT_EQ(face->height(), 4);
    }
    // The colours are given without alpha and come out with alpha 1. Different corners are read on
    // the two faces, as a face should be filled throughout.
    EXPECT_EQ(s.skyFaces[0]->GetPixel(3, 3), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(s.skyFaces[5]->GetPixel(0, 0), glm::vec4(0, 1, 1, 1));

    Load("FromMaterial", {{"skybox", "Materials/CubeSky"}});
    // This is the same object as s above, since Build returns the fixture's frame; the settings of
    // the first scene can no longer be read through s.
    const RenderSettings& m = Build().settings;
    ASSERT_EQ(m.skyKind, SkyboxKind::Cube);
    EXPECT_EQ(m.skyFaces[2], Resources::Load<Texture>("Texture/Sky4"));
    // The material can mix textures and colours as well: here up is a texture and down is plain
    // blue.
    EXPECT_EQ(m.skyFaces[3]->GetPixel(0, 0), glm::vec4(0, 0, 1, 1));

    Load("Gradient", {{"skybox", {{"top", {0, 0, 1}}}}});
    EXPECT_EQ(Build().settings.skyKind, SkyboxKind::Gradient) << "a new scene's settings replace the old";
}

TEST_F(SkySettingsTest, BrokenSkiesAreLoggedNamingTheSceneAndFallBackToTheGradient) {
    // All faces except back, so the first case can use it as it stands and the others add their
    // own back.
    const nlohmann::json five = {{"right", {1, 0, 0}}, {"left", {0, 1, 0}}, {"up", {0, 0, 1}},
                                 {"down", {0, 0, 1}}, {"front", {1, 1, 0}}};
    // The five faces above with `changes` set on top.
    auto with = [&](const nlohmann::json& changes) {
        // Works on a copy, so the cases do not affect each other. The update replaces a face that
        // is already there, such as up, and adds one that is not.
        nlohmann::json faces = five;
        faces.update(changes);
        return nlohmann::json{{"skybox", {{"cube", faces}}}};
    };
    struct Case {
        const char* scene;
        nlohmann::json settings;
        std::string message;
    };
    // Each row is meant to break one rule. Typo supplies a valid back, so the unknown name is what
    // remains to report. Mixed needs two textures, 2 and 4 pixels wide, because plain colours take
    // on the size of the textures.
    const Case cases[] = {
        {"NoBack", {{"skybox", {{"cube", five}}}},
         "scene NoBack: settings.skybox.cube: face \"back\" is missing (faces: right, left, up, down, front, back)"},
        {"BadColour", with({{"back", "not a colour at all"}}),
         "scene BadColour: settings.skybox.cube.back: texture \"not a colour at all\" does not load"},
        {"Number", with({{"back", 7}}),
         "scene Number: settings.skybox.cube.back: expects a colour or a texture path, got number 7"},
        {"Typo", with({{"back", {0, 0, 0}}, {"bak", {0, 0, 0}}}),
         "scene Typo: settings.skybox.cube: unknown face \"bak\" (faces: right, left, up, down, front, back)"},
        {"Mixed", with({{"back", "Texture/Sky2"}, {"up", "Texture/Sky4"}}),
         "scene Mixed: settings.skybox.cube: face back is 2 pixels wide, the other faces 4"},
        {"Wide", with({{"back", "Texture/Wide"}}),
         "scene Wide: settings.skybox.cube: face back is 4x2, cube faces must be square"},
        {"Material", {{"skybox", "Materials/CubeSkyNoBack"}},
         "scene Material: settings.skybox: material \"Materials/CubeSkyNoBack\" has neither _BackTex nor "
         "_BackColor"},
        {"NotACube", {{"skybox", {{"cube", 3}}}},
         "scene NotACube: settings.skybox.cube: expects an object of six faces, got number 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Load(c.scene, c.settings);
        // Capturing starts after the scene is loaded, so the message has to be logged during the
        // build that follows.
        LogCapture log;
        const RenderSettings& s = Build().settings;
        // The build still returns a usable sky: a broken cube must not leave the kind set to Cube.
        EXPECT_EQ(s.skyKind, SkyboxKind::Gradient);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
        if (!log.Contains(LogLevel::Error, c.message)) {
            // Prints what was logged, so a change of wording can be told from a missing message.
            for (const auto& e : log.entries()) ADD_FAILURE() << "logged: " << e.text;
        }
    }
}

}  // namespace
}  // namespace engine
