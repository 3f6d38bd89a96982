// Glass panes: the first wheel shatters the pane once per race (burst on its name tag for
// 2 s, pane gone), nothing else does, and a reset makes it whole to shatter again.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Trace.h"
#include "game/framework/Message.h"
#include "game/track/GlassCollider.h"
#include "tests/game/track/TrackFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

class GlassTest : public TrackTest {
protected:
    GlassTest() { assets->glassEff = MakeTemplate({{"name", "GlassBurst"}}); }

    // A pane trigger across the road at z 10 (2 x 2 x 0.2 m), inside a piece.
    GlassCollider* MakePane() {
        auto piece = MakeTemplate(
            {{"name", "GlassPiece"},
             {"children",
              {{{"name", "Pane"},
                {"position", {0, 0, 10}},
                {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 0.2}}}, {{"type", "GlassCollider"}}}}}}}});
        GameObject* go = engine::Object::Instantiate(piece);
        return go->transform().GetChild(0)->gameObject().GetComponent<GlassCollider>();
    }
    // A wheel rolling at 10 m/s from z 0 through the pane.
    WheelControl* Roll(int lane) {
        WheelControl* wheel = MakeAi(lane, {0, 0, 0});
        BodyOf(wheel).SetVelocity({0, 0, 10});
        return wheel;
    }
    static std::size_t Bursts(WheelControl* wheel) {
        std::size_t n = 0;
        const engine::Transform& tag = wheel->_rankingName->transform();
        for (std::size_t i = 0; i < tag.childCount(); ++i) n += tag.GetChild(i)->gameObject().destroyed() ? 0 : 1;
        return n;
    }
};

TEST_F(GlassTest, TheFirstWheelShattersThePaneAndItsBurstLastsTwoSeconds) {
    GlassCollider* pane = MakePane();
    WheelControl* ai = Roll(1);
    Run(1.0f);
    EXPECT_TRUE(pane->onColl);
    EXPECT_FALSE(pane->gameObject().activeSelf());
    ASSERT_EQ(Bursts(ai), 1u);
    const engine::Transform* burst = ai->_rankingName->transform().GetChild(0);
    EXPECT_EQ(burst->gameObject().name(), "GlassBurst");
    EXPECT_EQ(burst->localPosition(), glm::vec3(0.0f));

    // The wheel reached the pane at about 0.94 s.
    Run(1.8f);
    EXPECT_EQ(Bursts(ai), 1u);
    Run(0.3f);
    EXPECT_EQ(Bursts(ai), 0u);
}

TEST_F(GlassTest, APaneShattersOncePerRaceWhateverTouchesItAfterwards) {
    GlassCollider* pane = MakePane();
    // Two wheels reach it in the same step.
    WheelControl* first = Roll(1);
    WheelControl* second = Roll(2);
    Run(1.0f);
    EXPECT_EQ(Bursts(first) + Bursts(second), 1u);

    WheelControl* late = Roll(3);
    Run(1.0f);
    pane->OnTriggerEnter(ColliderOf(late));  // even a touch the inactive pane still hears
    EXPECT_EQ(Bursts(late), 0u);
}

TEST_F(GlassTest, AfterAResetThePaneIsWholeAndShattersAgain) {
    GlassCollider* pane = MakePane();
    Roll(1);
    Run(2.0f);  // the wheel is well past the pane
    ASSERT_FALSE(pane->gameObject().activeSelf());

    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    EXPECT_TRUE(pane->gameObject().activeSelf());
    EXPECT_FALSE(pane->onColl);

    WheelControl* again = Roll(2);
    Run(1.0f);
    EXPECT_EQ(Bursts(again), 1u);
    EXPECT_FALSE(pane->gameObject().activeSelf());
}

TEST_F(GlassTest, SomethingThatIsNoWheelPassesThroughAWholePane) {
    GlassCollider* pane = MakePane();
    GameObject* stone = GameObject::Create("Stone");
    stone->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    auto* body = stone->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->SetVelocity({0, 0, 10});
    Run(2.0f);
    EXPECT_FALSE(pane->onColl);
    EXPECT_TRUE(pane->gameObject().activeSelf());
}

TEST_F(GlassTest, WithoutABurstTemplateThePaneStillShattersAndSaysWhy) {
    assets->glassEff = nullptr;
    GlassCollider* pane = MakePane();
    engine::LogCapture log;
    WheelControl* ai = Roll(1);
    Run(1.0f);
    EXPECT_FALSE(pane->gameObject().activeSelf());
    EXPECT_EQ(Bursts(ai), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warn,
                             "GlassCollider: no glassEff template in the AssetPrefabsManager; no burst"));
}

TEST_F(GlassTest, EachShatterIsTracedWithTheWheelsLane) {
    TrackEventLog log;
    MakePane();
    Roll(2);
    Run(2.0f);
    Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
    Roll(3);
    Run(2.0f);
    log.Stop();
    EXPECT_EQ(log.seen, (std::vector<std::string>{"GlassCollider shatter 2", "GlassCollider shatter 3"}));
}

}  // namespace
}  // namespace game::test
