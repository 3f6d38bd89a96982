// Charge pickups: the pickup vanishes for any wheel in a burst that homes onto it and
// goes after 5 s; only the player's wheel counts the charge.
#include <gtest/gtest.h>

#include "engine/effects/ParticleSystem.h"
#include "game/framework/Message.h"
#include "game/track/Aerate.h"
#include "game/track/ParticleEndPosFixer.h"
#include "tests/game/track/TrackFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

struct Counter {
    int sent = 0;
    void On() { ++sent; }
};

class AerateTest : public TrackTest {
protected:
    // The burst template has a single child that carries the ParticleEndPosFixer, which is why the
    // tests reach the fixer through GetChild(0). The listener points at the fixture's own counter,
    // and gtest builds a new fixture for each test, so the count starts at zero every time.
    AerateTest() {
        assets->aerateEff = MakeTemplate(
            {{"name", "AerateBurst"},
             {"children",
              {{{"name", "Sparks"},
                {"components", {{{"type", "ParticleSystem"}, {"rateOverTime", 0}}, {{"type", "ParticleEndPosFixer"}}}}}}}});
        Message::AddListener(MsgType::GET_AERATE, Listener::Of(&counter, &Counter::On));
    }

    // The pickup is left where it is created, at the origin. The rolling test relies on that: its
    // wheel starts at z -3 and moves 4 m/s along z, so one second takes it through the pickup.
    Aerate* MakePickup() {
        GameObject* go = GameObject::Create("Aerate");
        go->AddComponent<engine::SphereCollider>()->isTrigger = true;
        return go->AddComponent<Aerate>();
    }

    Counter counter;
};

TEST_F(AerateTest, ThePlayersWheelCountsThePickupInABurstThatHomesOntoIt) {
    // The wheel stands away from the pickup, so the burst position checked below can only match
    // the wheel's place and not the pickup's.
    WheelPlayer* player = MakePlayer({1, 2, 3});
    control->aerateNum = 4;
    // Starting from 1 shows that the pickup adds to the count, 1 to 2, rather than setting it.
    control->aerateGet = 1;
    Aerate* pickup = MakePickup();

    // Calling the trigger handler directly needs no physics step, so the results can be checked
    // right after it.
    pickup->OnTriggerEnter(ColliderOf(player));

    EXPECT_FALSE(pickup->gameObject().activeSelf());
    EXPECT_EQ(control->aerateGet, 2);
    EXPECT_EQ(counter.sent, 1);
    GameObject* burst = GameObject::Find("AerateBurst");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->transform().position(), glm::vec3(1, 2, 3));
    auto* fixer = burst->transform().GetChild(0)->gameObject().GetComponent<ParticleEndPosFixer>();
    ASSERT_NE(fixer, nullptr);
    EXPECT_EQ(fixer->targetObj.get(), &player->gameObject());

    // The Ref turns false once the object is destroyed, where the raw pointer would dangle. The
    // two runs end at 4.9 s and 5.1 s, on either side of the 5 s lifetime.
    engine::Ref<GameObject> ref(burst);
    Run(4.9f);
    EXPECT_TRUE(ref);
    Run(0.2f);
    EXPECT_FALSE(ref) << "the burst lives 5 s";
}

TEST_F(AerateTest, APickupTakenByAnAiWheelIsLostToThePlayer) {
    MakePlayer();
    WheelControl* ai = MakeAi(1, {5, 0, 0});
    Aerate* pickup = MakePickup();

    pickup->OnTriggerEnter(ColliderOf(ai));

    EXPECT_FALSE(pickup->gameObject().activeSelf()) << "gone for everyone";
    EXPECT_EQ(control->aerateGet, 0);
    EXPECT_EQ(counter.sent, 0);
    GameObject* burst = GameObject::Find("AerateBurst");
    ASSERT_NE(burst, nullptr) << "the burst shows for any wheel";
    EXPECT_EQ(burst->transform().GetChild(0)->gameObject().GetComponent<ParticleEndPosFixer>()->targetObj.get(),
              &ai->gameObject());
}

TEST_F(AerateTest, SomethingThatIsNoWheelLeavesThePickupAlone) {
    Aerate* pickup = MakePickup();
    pickup->OnTriggerEnter(*MakeStone());
    EXPECT_TRUE(pickup->gameObject().activeSelf());
    EXPECT_EQ(GameObject::Find("AerateBurst"), nullptr);
    EXPECT_EQ(counter.sent, 0);
}

TEST_F(AerateTest, AWheelRollingIntoThePickupTakesIt) {
    WheelPlayer* player = MakePlayer({0, 0, -3});
    BodyOf(player).SetVelocity({0, 0, 4});
    Aerate* pickup = MakePickup();
    Run(1.0f);
    EXPECT_FALSE(pickup->gameObject().activeSelf());
    EXPECT_EQ(control->aerateGet, 1);
    EXPECT_EQ(counter.sent, 1);
}

}  // namespace
}  // namespace game::test
