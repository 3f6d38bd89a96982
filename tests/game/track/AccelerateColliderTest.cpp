// The end accelerator starts a wheel's final acceleration once however often it is
// entered; the final-run effect stops its loop when told the run is nearly over.
#include <vector>

#include <gtest/gtest.h>

#include "engine/effects/ParticleSystem.h"
#include "game/framework/Message.h"
#include "game/track/AccelerateCollider.h"
#include "game/track/AccelerationEffEvent.h"
#include "tests/game/track/TrackFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

// Keeps the lane of each message in order of arrival, so one comparison checks both how many were
// sent and what they carried.
struct LaneLog {
    std::vector<std::int64_t> lanes;
    void On(const Payload& p) { lanes.push_back(p.Int(-1)); }
};

using AccelerateColliderTest = TrackTest;

TEST_F(AccelerateColliderTest, EnteredTwiceStartsTheFinalAccelerationOnce) {
    LaneLog log;
    Message::AddListener(MsgType::REACH_END_ACCELERATE, Listener::Of(&log, &LaneLog::On));
    WheelControl* ai = MakeAi(2, {0, 10, 0});
    // The first entry has to find the wheel not yet accelerating; it then sets onAcc, as checked
    // below.
    ai->onAcc = false;  // racing
    GameObject* go = GameObject::Create("EndAccelerator");
    go->AddComponent<engine::BoxCollider>()->isTrigger = true;
    auto* accelerator = go->AddComponent<AccelerateCollider>();

    accelerator->OnTriggerEnter(ColliderOf(ai));
    accelerator->OnTriggerEnter(ColliderOf(ai));
    // One lane from two entries: the second neither announces nor starts anything.
    EXPECT_EQ(log.lanes, std::vector<std::int64_t>{2});
    EXPECT_TRUE(ai->onAcc);
    // The push acts through the physics steps, so the velocity shows it only after some time has
    // run.
    Run(0.5f);
    EXPECT_GT(BodyOf(ai).velocity().z, 0.0f) << "the final acceleration pushes";

    accelerator->OnTriggerEnter(*MakeStone());  // no wheel: ignored
    EXPECT_EQ(log.lanes.size(), 1u);
    Message::RemoveListener(MsgType::REACH_END_ACCELERATE, Listener::Of(&log, &LaneLog::On));
}

TEST_F(AccelerateColliderTest, TheEffectLoopStopsOnEndEffClose) {
    // The second round sends the message to a system that was already stopped, which must simply
    // stay stopped.
    for (bool playing : {true, false}) {
        GameObject* go = GameObject::Create("TrailLoop");
        auto* particles = go->AddComponent<engine::ParticleSystem>();
        auto* closer = go->AddComponent<AccelerationEffEvent>();
        EXPECT_EQ(closer->_particleSystem.get(), particles);
        if (!playing) particles->Stop();
        // Also shows that a new particle system plays without being told to.
        ASSERT_EQ(particles->IsPlaying(), playing);

        Message::Send(MsgType::END_EFF_CLOSE);
        // Checked without a step in between: the message is handled during Send.
        EXPECT_FALSE(particles->IsPlaying());
        EXPECT_FALSE(particles->isEmitting());
        engine::Object::Destroy(go);
        // The destruction is carried out in this step, and with it the unsubscribing that the
        // listener count after the loop relies on.
        Step(1);
    }
    EXPECT_EQ(Message::ListenerCount(MsgType::END_EFF_CLOSE), 0u) << "every effect unsubscribed when destroyed";
}

}  // namespace
}  // namespace game::test
