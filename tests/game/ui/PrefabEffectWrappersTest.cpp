// The effect wrapper on simulated time: one hosted instance scaled to the component, the
// end step after the set seconds (stop and hide with autoRemove, then the callback), a
// timer per Play, and no callback after Dispose.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/resources/Resources.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/UIObjectFactory.h"
#include "engine/ui/UIPackage.h"
#include "game/GameState.h"
#include "game/framework/TimeManager.h"
#include "engine/ui/GoWrapper.h"
#include "game/ui/UIPrefabEffectWrappers.h"
#include "tests/game/ui/generated/UIEffectBox.h"

namespace game {
namespace {

using engine::ui::UIObjectFactory;
using engine::ui::UIPackage;

class PrefabEffectWrappersTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(std::filesystem::path(ROLL_SOURCE_DIR) / "tests/game/ui/data");
        ResetGameState();
        ASSERT_NE(UIPackage::AddPackage("UI/Garage"), nullptr);
        // The fixture's holder box stands in for the package item the game's binder maps.
        UIObjectFactory::SetPackageItemExtension(uitest::UIEffectBox::URL,
                                                 [] { return std::make_unique<UIPrefabEffectWrappers>(); });
        auto made = UIPackage::CreateObjectFromURL(uitest::UIEffectBox::URL);
        fx = dynamic_cast<UIPrefabEffectWrappers*>(made.get());
        ASSERT_NE(fx, nullptr);
        made.release();
        engine::ui::GRoot::inst().AddChild(std::unique_ptr<UIPrefabEffectWrappers>(fx));
        ASSERT_NE(fx->gpHolder, nullptr);
    }
    void TearDown() override {
        engine::ui::GRoot::Reset();
        UIPackage::RemoveAllPackages();
        UIObjectFactory::RemoveAllExtensions();
        ResetGameState();
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(savedRoot_);
    }
    // Simulated frames of 1/8 s (exact in binary, so timer sums are exact) for `seconds`.
    static void RunFor(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 8 + 0.5f); i < n; ++i) TimeManager::Update(0.125f);
    }
    engine::GameObject* Hosted() const {
        auto* wrapper = dynamic_cast<engine::ui::GoWrapper*>(fx->gpHolder->nativeObject());
        return wrapper ? wrapper->target() : nullptr;
    }

    engine::Engine engine_;
    UIPrefabEffectWrappers* fx = nullptr;  // owned by the root
    int ended = 0;

private:
    std::filesystem::path savedRoot_;
};

TEST_F(PrefabEffectWrappersTest, PlayHostsOneInstanceUntilTheEndStep) {
    fx->Play("Prefabs/Spark", [this] { ++ended; }, 2.0f, {0, 0}, true);
    engine::Ref<engine::GameObject> instance = fx->FetchNativeObject();
    ASSERT_TRUE(instance);
    EXPECT_EQ(Hosted(), instance.get());
    EXPECT_TRUE(fx->visible());
    EXPECT_TRUE(fx->gpHolder->visible());
    EXPECT_EQ(instance->transform().localScale(), glm::vec3(100, 100, 100));  // no fitting: fixRatio

    RunFor(1.875f);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(instance);
    RunFor(0.125f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(instance);  // autoRemove stopped it
    EXPECT_EQ(fx->gpHolder->nativeObject(), nullptr);
    EXPECT_FALSE(fx->visible());
    RunFor(3.0f);
    EXPECT_EQ(ended, 1);  // one-shot
}

TEST_F(PrefabEffectWrappersTest, WithoutAutoRemoveTheInstanceStaysAfterTheEnd) {
    fx->Play("Prefabs/Spark", [this] { ++ended; }, 0.5f, {0, 0}, false);
    RunFor(0.5f);
    EXPECT_EQ(ended, 1);
    EXPECT_NE(fx->FetchNativeObject(), nullptr);
    EXPECT_TRUE(fx->visible());
}

TEST_F(PrefabEffectWrappersTest, StandSizeFitsTheInstanceToTheComponent) {
    struct Case {
        glm::vec2 stand;
        float fixRatio;
        glm::vec3 scale;
    };
    const Case cases[] = {
        {{100, 50}, 100, {200, 200, 100}},  // component 200 x 100
        {{400, 400}, 100, {50, 25, 100}},
        {{0, 0}, 10, {10, 10, 10}},
    };
    auto prefab = engine::Template::Load("Prefabs/Spark");
    ASSERT_NE(prefab, nullptr);
    for (const Case& c : cases) {
        fx->fixRatio = c.fixRatio;
        fx->Play(prefab, nullptr, 1.0f, c.stand, true);
        ASSERT_NE(fx->FetchNativeObject(), nullptr);
        EXPECT_EQ(fx->FetchNativeObject()->transform().localScale(), c.scale);
    }
}

// Playing again destroys the running instance; each Play keeps its own end timer, so a
// second Play within the first one's time gets the end step at both times.
TEST_F(PrefabEffectWrappersTest, PlayingAgainReplacesTheInstanceAndKeepsBothTimers) {
    fx->Play("Prefabs/Spark", [this] { ++ended; }, 2.0f, {0, 0}, true);
    engine::Ref<engine::GameObject> first = fx->FetchNativeObject();
    RunFor(1.0f);
    fx->Play("Prefabs/Spark", [this] { ended += 10; }, 2.0f, {0, 0}, false);
    engine::Ref<engine::GameObject> second = fx->FetchNativeObject();
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(Hosted(), second.get());

    RunFor(1.0f);  // the first timer: its end step with the arguments now stored
    EXPECT_EQ(ended, 10);
    EXPECT_TRUE(second);  // autoRemove is false now
    RunFor(1.0f);
    EXPECT_EQ(ended, 20);
}

TEST_F(PrefabEffectWrappersTest, StopDestroysTheInstanceAndLeavesTheTimer) {
    fx->Play("Prefabs/Spark", [this] { ++ended; }, 1.0f, {0, 0}, true);
    engine::Ref<engine::GameObject> instance = fx->FetchNativeObject();
    fx->Stop(false);
    EXPECT_FALSE(instance);
    EXPECT_EQ(fx->FetchNativeObject(), nullptr);
    EXPECT_TRUE(fx->visible());
    fx->Stop(true);
    EXPECT_FALSE(fx->visible());
    RunFor(1.0f);
    EXPECT_EQ(ended, 1);
}

TEST_F(PrefabEffectWrappersTest, DisposedBeforeTheEndNeverCallsBack) {
    fx->Play("Prefabs/Spark", [this] { ++ended; }, 1.0f, {0, 0}, true);
    fx->Play("Prefabs/Spark", [this] { ++ended; }, 1.5f, {0, 0}, true);
    engine::Ref<engine::GameObject> instance = fx->FetchNativeObject();
    fx->Dispose();
    EXPECT_FALSE(instance);
    EXPECT_EQ(TimeManager::Count(), 0u);
    RunFor(2.0f);
    EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace game
