// The camera's own sky and the run-time render settings: a Skybox material on the main
// camera replaces the scene's sky (gradient or cube) for as long as it is set and enabled,
// a broken sky material is reported once and leaves the scene's sky; fog and the rest of
// RenderSettings::Current() can be changed by game code and reach the next frame until the
// next scene load reads the file again; the Skybox field of templates.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Skybox.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// These tests build render frames for a scene with one camera and check which sky and fog settings
// end up in them. The fixture loads a scene from JSON made in memory, adds a camera with a Skybox
// to it, and keeps one frame that each build fills again. A test changes the Skybox or
// RenderSettings::Current(), calls Build() and then reads the frame, since changes show only in a
// frame built after them. The last test goes through Template instead and builds no frame.
const std::filesystem::path kData = std::filesystem::path(ROLL_SOURCE_DIR) / "tests/engine/render/data";

class CameraSkyTest : public ::testing::Test {
protected:
    // The root and the component types must be in place before Load, which parses against
    // engine.components(). The scene's sky has a pure green top, a colour no sky material here
    // uses, so a test can tell which sky won.
    CameraSkyTest() {
        Resources::SetRoot(kData);
        RegisterRenderComponents(engine.components());
        Load("Plain", {{"skybox", {{"top", {0, 1, 0}}, {"horizon", {0, 0.5, 0}}, {"bottom", {0, 0.2, 0}}}},
                       {"fog", {{"color", {0.5, 0.5, 0.5, 1}}, {"start", 10}, {"end", 50}}}});
    }
    // The body runs before the members are destroyed, so the cache is emptied while the engine
    // still exists.
    ~CameraSkyTest() override { Resources::ClearCache(); }

    // Returns void because the ASSERT macros leave by a plain return, which a constructor cannot
    // use directly. The scene has no objects of its own; the camera is added afterwards, and `sky`
    // then points at the newest camera's Skybox.
    void Load(const char* name, const nlohmann::json& settings) {
        const nlohmann::json scene = {{"settings", settings}, {"objects", nlohmann::json::array()}};
        auto parsed = Template::ParseScene(scene, std::string(name) + ".json", engine.components());
        ASSERT_TRUE(parsed);
        ASSERT_TRUE(SceneManager::LoadScene(name, *parsed));
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        sky = cam->AddComponent<Skybox>();
    }
    // Returns the shared frame, not a copy: the next Build() overwrites what an earlier reference
    // shows.
    const RenderFrame& Build() {
        builder.Build(9.0f / 16.0f, frame);
        return frame;
    }

    Engine engine;
    RenderFrameBuilder builder;
    RenderFrame frame;
    Skybox* sky = nullptr;
};

TEST_F(CameraSkyTest, TheCamerasSkyMaterialReplacesTheScenesSkyWhileSetAndEnabled) {
    // Scene colours are given as three numbers and arrive with alpha 1, so {0, 1, 0} becomes (0,
    // 1, 0, 1).
    EXPECT_EQ(Build().settings.skyTop, glm::vec4(0, 1, 0, 1)) << "no material: the scene's sky";

    sky->material = LoadSharedMaterial("Materials/SkyDawn");
    EXPECT_EQ(Build().settings.skyTop, glm::vec4(0.9f, 0.4f, 0.2f, 1));
    EXPECT_EQ(frame.settings.skyHorizon, glm::vec4(1, 0.8f, 0.5f, 1));
    EXPECT_EQ(frame.settings.skyBottom, glm::vec4(0.3f, 0.2f, 0.2f, 1));
    EXPECT_EQ(frame.settings.fogColor, glm::vec4(0.5f, 0.5f, 0.5f, 1)) << "only the sky is the camera's";

    sky->material = LoadSharedMaterial("Materials/SkyNight");  // the next level's sky
    EXPECT_EQ(Build().settings.skyTop, glm::vec4(0, 0, 0.1f, 1));

    sky->material = LoadSharedMaterial("Materials/CubeSky");
    // Refers into `frame`, so it is read only until the next Build() below.
    const RenderSettings& cube = Build().settings;
    ASSERT_EQ(cube.skyKind, SkyboxKind::Cube);
    // Face index and number in the file name differ: index 2 holds Sky4. Loading it again yields
    // the cached texture, so the two compare equal.
    EXPECT_EQ(cube.skyFaces[2], Resources::Load<Texture>("Texture/Sky4"));
    EXPECT_EQ(cube.skyFaces[0]->GetPixel(0, 0), glm::vec4(1, 0, 0, 1));

    // The material stays set; disabling the component alone must bring back the gradient,
    // including its kind.
    sky->enabled = false;
    EXPECT_EQ(Build().settings.skyKind, SkyboxKind::Gradient);
    EXPECT_EQ(frame.settings.skyTop, glm::vec4(0, 1, 0, 1));
}

TEST_F(CameraSkyTest, ASceneWithoutSkyStillShowsTheCamerasSky) {
    // Replaces the fixture's scene, so `sky` below is the new camera's component.
    Load("NoSky", {{"skybox", nullptr}});
    EXPECT_EQ(Build().clear, CameraClear::SolidColor);
    sky->material = LoadSharedMaterial("Materials/SkyDawn");
    EXPECT_EQ(Build().clear, CameraClear::Skybox);
    EXPECT_TRUE(frame.settings.skybox);
}

TEST_F(CameraSkyTest, ANonSkyMaterialIsReportedOnceAndTheScenesSkyStays) {
    sky->material = LoadSharedMaterial("Materials/Red");
    // Captured after the material is loaded, so the count covers the two builds alone.
    LogCapture log;
    Build();
    Build();
    EXPECT_EQ(frame.settings.skyTop, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Skybox on \"Main Camera\": material \"Materials/Red\" has shader Lit, not Skybox/Gradient or "
                             "Skybox/Cube"))
        << (log.entries().empty() ? "" : log.entries()[0].text);
}

TEST_F(CameraSkyTest, RunTimeSettingsReachTheNextFrameUntilTheNextSceneLoads) {
    RenderSettings::Current().fogColor = glm::vec4(1, 0, 0, 1);
    EXPECT_EQ(Build().settings.fogColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(frame.settings.fogStartDistance, 10.0f) << "the rest still comes from the scene file";
    // A second write shows that the settings are read for every build, not just the first one
    // after a change.
    RenderSettings::Current().fogColor = glm::vec4(0, 0, 1, 1);
    EXPECT_EQ(Build().settings.fogColor, glm::vec4(0, 0, 1, 1));

    // Same scene name as the fixture's, so a load skipped for an unchanged name would leave the
    // blue fog and fail here.
    Load("Plain", {{"fog", {{"color", {0.5, 0.5, 0.5, 1}}, {"start", 10}, {"end", 50}}}});
    EXPECT_EQ(RenderSettings::Current().fogColor, glm::vec4(0.5f, 0.5f, 0.5f, 1))
        << "a scene loaded again, even one of the same name, starts from its file";

    RenderSettings::Current().fogColor = glm::vec4(1, 1, 0, 1);
    engine.Reset();
    EXPECT_FALSE(RenderSettings::Current().fog) << "a reset engine's empty scene has the defaults";
    // Checks only that the yellow is gone, without fixing what the default colour is.
    EXPECT_NE(RenderSettings::Current().fogColor, glm::vec4(1, 1, 0, 1));
}

TEST_F(CameraSkyTest, TemplatesNameTheSkyMaterialByPath) {
    // Takes JSON rather than a string so that null can be passed as well as a path.
    auto parse = [this](const nlohmann::json& material) {
        const nlohmann::json j = {{"name", "Cam"}, {"components", {{{"type", "Skybox"}, {"material", material}}}}};
        return Template::Parse(j, "data/Prefabs/Cam.json", engine.components());
    };
    auto good = parse("Materials/SkyDawn");
    ASSERT_TRUE(good);
    GameObject* cam = Object::Instantiate(*good);
    // Without this check, two null materials would compare equal on the next line.
    ASSERT_TRUE(cam->GetComponent<Skybox>()->material);
    EXPECT_EQ(cam->GetComponent<Skybox>()->material, LoadSharedMaterial("Materials/SkyDawn"));
    // The copy shares the original's material instead of getting its own.
    GameObject* copy = Object::Instantiate(*cam);
    EXPECT_EQ(copy->GetComponent<Skybox>()->material, cam->GetComponent<Skybox>()->material);

    // Null is a valid value for the field, unlike a wrong or missing material, which fails the
    // whole template.
    ASSERT_TRUE(parse(nullptr));
    LogCapture log;
    EXPECT_FALSE(parse("Materials/Red"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "data/Prefabs/Cam.json: Cam/components[0] (Skybox): field \"material\" material "
                             "\"Materials/Red\" has shader Lit, not Skybox/Gradient or Skybox/Cube"))
        << (log.entries().empty() ? "" : log.entries()[0].text);
    EXPECT_FALSE(parse("Materials/Nowhere"));
}

}  // namespace
}  // namespace engine
