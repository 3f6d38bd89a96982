// Core: one instance that survives scene loads and drives the timer table with the scaled
// frame time.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/GameComponents.h"
#include "game/framework/Core.h"
#include "game/GameState.h"
#include "game/framework/TimeManager.h"

namespace game {
namespace {

class CoreTest : public ::testing::Test {
protected:
    // The engine member is built before this body runs, so its component registry is ready to be
    // filled. The game state is reset first, so nothing from an earlier test remains.
    CoreTest() {
        ResetGameState();
        RegisterGameComponents(engine.components());
    }
    // The body runs before the members are destroyed, so the game state is reset while the engine
    // still exists.
    ~CoreTest() override { ResetGameState(); }

    engine::GameObject* MakeCore(const char* name) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->AddComponent<Core>();
        return object;
    }

    engine::Engine engine;
};

TEST_F(CoreTest, TicksTimersWithScaledFrameTime) {
    MakeCore("Core");
    int fired = 0;
    // The callback gets the counter through its pointer argument, so the lambda captures nothing.
    TimeManager::Add(0.1f, Callback::Of(&fired, [](int* n) { ++*n; }), true);

    for (int i = 0; i < 5; ++i) engine.Frame(0.05);  // 0.25 s: fires at 0.1 and 0.2
    EXPECT_EQ(fired, 2);
    EXPECT_NEAR(TimeManager::GetPlayingTime(), 0.25f, 1e-5f);

    engine::Time::SetTimeScale(0.0f);  // paused: the timers stand still
    for (int i = 0; i < 10; ++i) engine.Frame(0.05);
    EXPECT_EQ(fired, 2);
    EXPECT_NEAR(TimeManager::GetPlayingTime(), 0.25f, 1e-5f);
}

TEST_F(CoreTest, ASecondInstanceRemovesItsOwnObjectAndTheFirstKeepsTicking) {
    engine::GameObject* first = MakeCore("Core");
    Core* original = Core::inst();
    ASSERT_NE(original, nullptr);

    // The Ref reads as empty once its object is destroyed, where a raw pointer would dangle. The
    // frame that follows lets the second Core remove its object.
    engine::Ref<engine::GameObject> second(MakeCore("Core (copy)"));
    engine.Frame(0.02);
    EXPECT_FALSE(second);
    EXPECT_EQ(Core::inst(), original);
    EXPECT_EQ(&Core::inst()->gameObject(), first);

    int fired = 0;
    TimeManager::Add(0.01f, Callback::Of(&fired, [](int* n) { ++*n; }), false);
    // A frame of 0.02 s passes the 0.01 s delay, so the timer fires only if the remaining Core
    // still ticks.
    engine.Frame(0.02);
    EXPECT_EQ(fired, 1) << "only one Core may tick the timers";
}

TEST_F(CoreTest, SurvivesSceneLoadsAndForgetsItselfWhenDestroyed) {
    MakeCore("Core");
    Core* core = Core::inst();
    // The new scene has no objects, so a Core found after the load must be the one carried over.
    const auto empty = engine::Template::ParseScene(nlohmann::json{{"objects", nlohmann::json::array()}},
                                                    "scenes/Empty", engine.components());
    ASSERT_TRUE(empty);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Empty", *empty));
    engine.Frame(0.02);
    EXPECT_EQ(Core::inst(), core);

    // Destroying the object must also clear Core::inst(); the local core pointer must not be used
    // after the next frame.
    engine::Object::Destroy(&core->gameObject());
    engine.Frame(0.02);
    EXPECT_EQ(Core::inst(), nullptr);
}

}  // namespace
}  // namespace game
