// Objects hosted in a UI holder (ui::GoWrapper): the holder's draw item carries the object,
// the scene pass leaves it out, and the subtree build gathers what it draws for the UI pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/GoWrapper.h"

namespace engine {
namespace {

Particle At(glm::vec3 position) {
    Particle p;
    p.position = position;
    p.size = p.startSize = 1.0f;
    p.remainingLifetime = p.startLifetime = 10.0f;
    return p;
}

// An effect root with one particle, a child effect with two, and a plain scene system with
// one at z = 5 in front of the camera.
class UiHostedObjectTest : public ::testing::Test {
protected:
    UiHostedObjectTest() {
        ui::GRoot::Reset();
        RegisterRenderComponents(engine.components());
        GameObject::Create("Camera")->AddComponent<Camera>();
        effect = GameObject::Create("Effect");
        effect->transform().SetLocalScale(glm::vec3(100.0f));
        AddSystem(*effect, {At({0.5f, 0, 0})});
        GameObject* spark = GameObject::Create("Spark");
        spark->transform().SetParent(&effect->transform(), false);
        AddSystem(*spark, {At({0, 0.25f, 0}), At({0, -0.25f, 0})});
        GameObject* scene = GameObject::Create("SceneFx");
        scene->transform().SetPosition({0, 0, 5});
        AddSystem(*scene, {At({0, 0, 0})});
    }
    ~UiHostedObjectTest() override { ui::GRoot::Reset(); }

    static void AddSystem(GameObject& go, std::vector<Particle> particles) {
        auto* ps = go.AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0.0f;
        ps->SetSimulationSpace(SimulationSpace::Local);
        ps->SetParticles(particles);
    }
    // A 200 x 100 holder at (40, 60) on the root hosting `effect`.
    ui::GGraph* Holder() {
        auto graph = std::make_unique<ui::GGraph>();
        graph->SetSize(200, 100);
        graph->SetXY(40, 60);
        graph->SetNativeObject(std::make_unique<ui::GoWrapper>(effect));
        return ui::GRoot::inst().AddChild(std::move(graph));
    }

    Engine engine;
    GameObject* effect = nullptr;
    RenderFrameBuilder builder;
    RenderFrame frame;
};

TEST_F(UiHostedObjectTest, HolderItemCarriesTheObjectAndOnlyTheSubtreeBuildDrawsIt) {
    builder.Build(1.0f, frame);
    ASSERT_EQ(frame.billboards.size(), 3u) << "before it is hosted every system is in the scene pass";

    ui::GGraph* holder = Holder();
    std::vector<ui::UIDrawItem> items;
    ui::GRoot::inst().CollectDrawItems(items);
    const auto native = std::find_if(items.begin(), items.end(),
                                     [](const ui::UIDrawItem& i) { return i.kind == ui::UIDrawKind::NativeObject; });
    ASSERT_NE(native, items.end());
    const auto* wrapper = dynamic_cast<const ui::GoWrapper*>(native->native);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->target(), effect);
    EXPECT_EQ(native->transform.Apply({0, 0}).x, 40.0f);
    EXPECT_EQ(native->transform.Apply({0, 0}).y, 60.0f);
    EXPECT_EQ(native->local.width, 200.0f);
    EXPECT_EQ(native->local.height, 100.0f);

    // The scene pass keeps only the scene's own system, the hosted root and its child gone.
    builder.Build(1.0f, frame);
    ASSERT_EQ(frame.billboards.size(), 1u);
    ASSERT_EQ(frame.particles.size(), 1u);
    EXPECT_NEAR(frame.particles[0].position.z, 5.0f, 1e-4f);

    // The subtree build has both hosted systems, in the subtree's units (root scale applied).
    RenderFrame hosted;
    builder.BuildForSubtree(*wrapper->target(), hosted);
    ASSERT_EQ(hosted.billboards.size(), 2u);
    ASSERT_EQ(hosted.particles.size(), 3u);
    std::vector<glm::vec3> at;
    for (const ParticleQuad& q : hosted.particles) at.push_back(q.position);
    const auto has = [&](glm::vec3 p) {
        return std::any_of(at.begin(), at.end(), [&](glm::vec3 q) { return glm::length(q - p) < 1e-3f; });
    };
    EXPECT_TRUE(has({50, 0, 0}));
    EXPECT_TRUE(has({0, 25, 0}));
    EXPECT_TRUE(has({0, -25, 0}));
    for (const ParticleQuad& q : hosted.particles) EXPECT_NEAR(q.size, 100.0f, 1e-3f) << "1 m at scale 100";
    EXPECT_NEAR(frame.particles[0].size, 1.0f, 1e-6f) << "scene particles keep their size";
    EXPECT_EQ(hosted.cameraRight, glm::vec3(1, 0, 0));
    EXPECT_EQ(hosted.cameraUp, glm::vec3(0, 1, 0));
    EXPECT_FALSE(hosted.settings.fog);

    // Dropping the holder's object destroys the hosted effect: nothing is left to draw.
    holder->SetNativeObject(nullptr);
    EXPECT_TRUE(effect->destroyed());
}

TEST_F(UiHostedObjectTest, ReplacingTheHostedObjectDestroysTheOldOne) {
    GameObject* next = GameObject::Create("Next");
    ui::GGraph* holder = Holder();
    auto* wrapper = dynamic_cast<ui::GoWrapper*>(holder->nativeObject());
    ASSERT_NE(wrapper, nullptr);
    wrapper->SetTarget(next);
    EXPECT_TRUE(effect->destroyed());
    EXPECT_FALSE(next->destroyed());
    EXPECT_EQ(next->layer(), ui::kUiHostedLayer);
    builder.Build(1.0f, frame);
    EXPECT_EQ(frame.billboards.size(), 1u) << "the destroyed effect is not drawn anywhere";
}

}  // namespace
}  // namespace engine
