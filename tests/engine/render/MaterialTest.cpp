// Shared materials against per-renderer property blocks, and loading materials and meshes
// by resource path (with the file named when one is broken).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFrame.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Each test builds a small scene in a fresh engine, with Resources pointed at the test data
// folder. AddRenderer gives a renderer the cached triangle and a material, and the tests then
// compare what the renderer reports with what RenderFrameBuilder puts in the frame. Assets are
// shared by path, so a change made through one pointer shows for every holder, and the fixture
// clears the cache after each test.
const std::filesystem::path kData = std::filesystem::path(ROLL_SOURCE_DIR) / "tests/engine/render/data";

class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(kData);
        RegisterRenderComponents(engine.components());
    }
    // Tests recolour the cached Red material. Without this, a later test in the same process could
    // be handed the changed one instead of the file's colours.
    void TearDown() override { Resources::ClearCache(); }

    // The MeshFilter is needed for the object to be drawn at all. The material may be null, in
    // which case the renderer draws white.
    MeshRenderer* AddRenderer(const char* name, std::shared_ptr<Material> material) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<MeshFilter>()->mesh = Resources::Load<Mesh>("Meshes/Triangle");
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(material));
        return r;
    }

    Engine engine;
};

TEST_F(RenderScene, SharedColourShowsOnEveryUserAndBlocksOverrideOnlyTheirOwn) {
    std::shared_ptr<Material> red = LoadSharedMaterial("Materials/Red");
    ASSERT_TRUE(red);
    EXPECT_EQ(LoadSharedMaterial("Materials/Red"), red) << "one material per path";
    MeshRenderer* a = AddRenderer("A", red);
    MeshRenderer* b = AddRenderer("B", LoadSharedMaterial("Materials/Red"));

    MaterialPropertyBlock block;
    block.SetColor("_Color", {0, 0, 1, 1});
    b->SetPropertyBlock(block);
    // Red turns green after b has its block, so b staying blue shows that the override outlasts
    // later edits to the material.
    red->SetColor({0, 1, 0, 1});

    EXPECT_EQ(a->DrawColor(), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b->DrawColor(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(red->GetColor(), glm::vec4(0, 1, 0, 1)) << "a block never writes to the material";

    RenderFrameBuilder builder;
    RenderFrame frame;
    builder.Build(9.0f / 16.0f, frame);
    ASSERT_EQ(frame.opaque.size(), 2u);
    EXPECT_EQ(frame.opaque[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(frame.opaque[1].color, glm::vec4(0, 0, 1, 1));
    // Both items point at one material and still differ in colour, because the colour travels in
    // the item and not through the material.
    EXPECT_EQ(frame.opaque[0].material, frame.opaque[1].material);

    b->SetPropertyBlock(MaterialPropertyBlock{});
    // A third colour is used here so that b cannot pass by still showing its old blue or the
    // earlier green.
    red->SetColor({1, 1, 0, 1});
    EXPECT_EQ(b->DrawColor(), glm::vec4(1, 1, 0, 1)) << "an empty block falls back to the material";
}

TEST_F(RenderScene, ARenderersOwnMaterialIsACopyThatOnlyItDrawsWith) {
    std::shared_ptr<Material> red = LoadSharedMaterial("Materials/Red");
    ASSERT_TRUE(red);
    MeshRenderer* a = AddRenderer("A", red);
    MeshRenderer* b = AddRenderer("B", red);

    // This is a reference to a's own instance, so the address comparison below can tell whether a
    // second call made another copy.
    Material& own = a->material();
    EXPECT_EQ(&a->material(), &own) << "copied once, on first use";
    EXPECT_EQ(own.GetColor(), red->GetColor()) << "starts as the shared one";
    own.SetColor({0, 1, 0, 1});
    own.SetTextureScale("_MainTex", {4, 3});
    EXPECT_EQ(own.GetTextureScale("_MainTex"), glm::vec2(4, 3));
    EXPECT_EQ(red->mainTextureScale, glm::vec2(1, 1));
    EXPECT_EQ(b->DrawColor(), red->GetColor());
    EXPECT_EQ(b->sharedMaterial(), red);

    RenderFrameBuilder builder;
    RenderFrame frame;
    builder.Build(9.0f / 16.0f, frame);
    ASSERT_EQ(frame.opaque.size(), 2u);
    EXPECT_EQ(frame.opaque[0].material, &own);
    EXPECT_EQ(frame.opaque[0].material->mainTextureScale, glm::vec2(4, 3));
    // Compared by address: b still draws with the shared object, not with an equal copy.
    EXPECT_EQ(frame.opaque[1].material, red.get());

    a->SetSharedMaterial(red);  // shares again; a later material() copies afresh
    EXPECT_NE(&a->material(), red.get());
    // The earlier copy had a scale of (4, 3). Reading (1, 1) shows that the new copy was taken
    // from red and not from that one.
    EXPECT_EQ(a->material().mainTextureScale, glm::vec2(1, 1));

    MeshRenderer* bare = AddRenderer("Bare", nullptr);
    EXPECT_EQ(bare->material().GetColor(), glm::vec4(1.0f)) << "no shared material: plain white";
}

TEST_F(RenderScene, OnlyTheMainTextureHasATextureScale) {
    Material m;
    m.name = "Plain";
    LogCapture log;
    m.SetTextureScale("_BumpMap", {2, 2});
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "Material \"Plain\": only \"_MainTex\" has a texture scale, not \"_BumpMap\""));
    EXPECT_EQ(m.mainTextureScale, glm::vec2(1, 1));
    // The refused name is not stored anywhere, so reading it back gives the neutral scale (1, 1).
    EXPECT_EQ(m.GetTextureScale("_BumpMap"), glm::vec2(1, 1));
}

TEST_F(RenderScene, InactiveObjectsAndMissingMeshesAreNotDrawn) {
    MeshRenderer* shown = AddRenderer("Shown", nullptr);
    MeshRenderer* hidden = AddRenderer("Hidden", nullptr);
    hidden->gameObject().SetActive(false);
    // This object has no MeshFilter, while Hidden has a mesh but is inactive. Each is left out for
    // a different reason, which leaves one item of three renderers.
    GameObject::Create("NoMesh")->AddComponent<MeshRenderer>();
    RenderFrameBuilder builder;
    RenderFrame frame;
    builder.Build(1.0f, frame);
    ASSERT_EQ(frame.opaque.size(), 1u);
    EXPECT_EQ(frame.opaque[0].mesh, shown->GetComponent<MeshFilter>()->mesh);
    EXPECT_EQ(frame.opaque[0].color, glm::vec4(1.0f)) << "no material draws white";
}

TEST_F(RenderScene, BrokenFilesAreLoggedWithTheirName) {
    struct Case {
        const char* what;
        // Meshes and materials load as different types, so each case reduces its call to a bool
        // and one loop can run them all.
        std::function<bool()> load;
        std::string message;
    };
    // The logged messages begin with the full path of the file, which depends on where the source
    // tree lies, so the expected texts are built from it.
    const std::string root = kData.string();
    const Case cases[] = {
        {"mesh index past the end", [] { return Resources::Load<Mesh>("Meshes/BadIndex") != nullptr; },
         root + "/Meshes/BadIndex.json: not a mesh: triangle index [2] = 3 is past the last vertex (2)"},
        {"material texture missing", [] { return Resources::Load<Material>("Materials/NoTexture") != nullptr; },
         root + "/Materials/NoTexture.json: not a material: texture \"Texture/Missing\" does not load"},
        {"unknown shader", [] { return Resources::Load<Material>("Materials/BadShader") != nullptr; },
         root + "/Materials/BadShader.json: not a material: unknown shader \"Toon\" (known: Lit, Unlit, "
                "Skybox/Gradient, Skybox/Cube)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps an earlier case's message from satisfying a later one.
        LogCapture log;
        EXPECT_FALSE(c.load());
        bool found = false;
        // The whole text must match at Error level, so extra or missing words in the message fail
        // the case.
        for (const auto& e : log.entries()) found = found || (e.level == LogLevel::Error && e.text == c.message);
        EXPECT_TRUE(found) << "expected the error: " << c.message;
    }
    ASSERT_TRUE(Resources::Load<Mesh>("Meshes/Triangle"));
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/Triangle")->normals[0], glm::vec3(0, 0, 1)) << "normals computed";
}

}  // namespace
}  // namespace engine
