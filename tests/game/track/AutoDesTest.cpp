// Self-destroying effects live for existTime seconds of game time.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/track/AutoDes.h"
#include "tests/game/track/TrackFixture.h"

namespace game::test {
namespace {

using AutoDesTest = TrackTest;

// Each case checks the object shortly before and shortly after its time is up, so both an early
// and a late removal fail. The Refs make it possible to ask about objects that may already be
// destroyed.
TEST_F(AutoDesTest, TheObjectGoesOnceItsTimeIsUp) {
    struct Case {
        float existTime;
        float stillThereAt;  // seconds after creation
        float goneBy;
    };
    // With existTime 0 the object is still there right after creation and goes within the first
    // 0.04 s.
    for (const Case c : {Case{0.5f, 0.44f, 0.56f}, Case{2.0f, 1.9f, 2.1f}, Case{0.0f, 0.0f, 0.04f}}) {
        engine::GameObject* go = engine::GameObject::Create("Sparks");
        go->AddComponent<AutoDes>()->existTime = c.existTime;
        engine::Ref<engine::GameObject> ref(go);
        engine::GameObject* child = engine::GameObject::Create("Glow", &go->transform());
        engine::Ref<engine::GameObject> childRef(child);
        Run(c.stillThereAt);
        EXPECT_TRUE(ref) << c.existTime;
        // Runs only the remainder, for example 0.56 - 0.44 = 0.12 s, so that the total is goneBy.
        Run(c.goneBy - c.stillThereAt);
        EXPECT_FALSE(ref) << c.existTime;
        EXPECT_FALSE(childRef) << "with its children";
    }
}

TEST_F(AutoDesTest, TheTimeCountsFromCreationEvenWhenTheBehaviourIsDisabled) {
    // Made from a template, as the effects are: gone existTime after it was created.
    const auto sparks = MakeTemplate(
        {{"name", "Sparks"}, {"components", {{{"type", "AutoDes"}, {"existTime", 0.1}}}}});
    engine::Ref<engine::GameObject> made(engine::Object::Instantiate(sparks));
    ASSERT_TRUE(made);
    Step(4);  // 0.08 s
    EXPECT_TRUE(made);
    Step(1);  // 0.10 s: its time is up in this frame, not a frame later
    EXPECT_FALSE(made);

    // A disabled AutoDes never gets its first frame's start, yet it still removes its object.
    engine::GameObject* go = engine::GameObject::Create("Sparks");
    auto* des = go->AddComponent<AutoDes>();
    des->existTime = 0.2f;
    des->SetEnabled(false);
    engine::Ref<engine::GameObject> ref(go);
    Run(0.1f);
    EXPECT_TRUE(ref);
    Run(0.15f);
    EXPECT_FALSE(ref);
}

TEST_F(AutoDesTest, ThePausedGameKeepsTheObject) {
    engine::GameObject* go = engine::GameObject::Create("Sparks");
    go->AddComponent<AutoDes>()->existTime = 0.2f;
    engine::Ref<engine::GameObject> ref(go);
    Step(1);
    engine::Time::SetTimeScale(0.0f);
    // One second is five times the 0.2 s lifetime, so a countdown in unscaled time would have
    // removed the object here.
    Run(1.0f);
    EXPECT_TRUE(ref);
    engine::Time::SetTimeScale(1.0f);
    Run(0.3f);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace game::test
