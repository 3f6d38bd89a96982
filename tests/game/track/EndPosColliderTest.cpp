// The finish ground tells a wheel that lands on it that it has reached the finish; bodies
// without a wheel are ignored.
#include <gtest/gtest.h>

#include "game/track/EndPosCollider.h"
#include "tests/game/track/TrackFixture.h"

namespace game::test {
namespace {

using EndPosColliderTest = TrackTest;

TEST_F(EndPosColliderTest, AWheelLandingOnTheFinishGroundReachesTheFinish) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
    ground->AddComponent<EndPosCollider>();

    WheelControl* ai = MakeAi(1, {0, 2, 0});
    BodyOf(ai).useGravity = true;
    ai->onEndPos = false;  // racing
    engine::GameObject* rock = engine::GameObject::Create("Rock");
    rock->transform().SetPosition({5, 2, 0});
    rock->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    rock->AddComponent<engine::Rigidbody>();

    engine::LogCapture log;
    Run(0.3f);
    EXPECT_FALSE(ai->onEndPos) << "still falling";
    Run(1.0f);
    EXPECT_TRUE(ai->onEndPos);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Assert), 0u);
}

}  // namespace
}  // namespace game::test
