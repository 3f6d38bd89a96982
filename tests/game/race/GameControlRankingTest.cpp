// The per-step work of the race controller: the ranking bubble sort (strict compare, wheels
// past the end line leave their pair alone, the very list object sent), the frozen order,
// the progress event after the player finished, and the camera rig following the player
// before, during and after a race.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/framework/Message.h"
#include "game/wheels/WheelPlayer.h"
#include "tests/game/race/GameControlFixture.h"

namespace game::test {
namespace {

// Counts the two per-step events and keeps what the last ranking carried.
struct BusSpy {
    // Both handlers write lastList, so the two counters are needed to tell which event came last.
    // It stays null until one arrives.
    int rankings = 0;
    int progress = 0;
    const std::vector<WheelControl*>* lastList = nullptr;
    void OnRanking(const Payload& p) {
        ++rankings;
        // Only the pointer is kept, which lets a test compare it with the address of the
        // controller's list and so notice a copy.
        lastList = p.As<std::vector<WheelControl*>>();
    }
    void OnProgress(const Payload& p) {
        ++progress;
        lastList = p.As<std::vector<WheelControl*>>();
    }
    // The listeners are bound to this object's address, so the spy must not be moved or copied
    // after this call. Only events sent from here on are counted.
    void Listen() {
        Message::AddListener(MsgType::UPDATE_RANKING, Listener::Of(this, &BusSpy::OnRanking));
        Message::AddListener(MsgType::UPDATE_PROGRESS_BAR, Listener::Of(this, &BusSpy::OnProgress));
    }
};

struct Runner {
    const char* name;
    float z;
    bool crossed;  // onendLine
};

struct RankingCase {
    const char* what;
    std::vector<Runner> start;  // list order before the step
    std::vector<std::string> expected;
};

// Skips MakeScene: there is no track or asset list, only a controller and bare wheels. That way
// the test alone decides the list order and the z values.
class RankingTest : public RaceTest, public ::testing::WithParamInterface<RankingCase> {
protected:
    // A disabled controller whose wheel list the test lays out by hand.
    void Lay(const std::vector<Runner>& runners) {
        engine::GameObject* gcObj = engine::GameObject::Create("GameControl");
        control = gcObj->AddComponent<GameControl>();
        // The controller is disabled so that the step the test calls by hand is the only one that
        // runs.
        control->SetEnabled(false);
        for (const Runner& r : runners) {
            engine::GameObject* go = engine::GameObject::Create(r.name);
            go->transform().SetPosition({0.0f, 0.0f, r.z});
            // Every runner is a WheelPlayer, including those that stand for AI wheels; the tests
            // tell them apart by object name.
            auto* wheel = go->AddComponent<WheelPlayer>();
            wheel->SetEnabled(false);
            wheel->onendLine = r.crossed;
            control->_lstAllGamePlayer.push_back(wheel);
            // The first runner in the list becomes the player's wheel. Without one, the step
            // returns with neither a sort nor an event.
            if (!control->_wheel) control->_wheel = wheel;
        }
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (WheelControl* w : control->_lstAllGamePlayer) out.push_back(w->gameObject().name());
        return out;
    }
};

TEST_P(RankingTest, OneStepSortsTheListInPlaceAndSendsIt) {
    const RankingCase& c = GetParam();
    Lay(c.start);
    BusSpy spy;
    spy.Listen();
    const std::vector<WheelControl*>* list = &control->_lstAllGamePlayer;
    // False means the race is on; with true the step takes the progress branch and leaves the
    // order alone.
    control->onPass = false;
    control->FixedUpdate();
    EXPECT_EQ(Order(), c.expected) << c.what;
    EXPECT_EQ(spy.rankings, 1);
    EXPECT_EQ(spy.progress, 0);
    EXPECT_EQ(spy.lastList, list) << "the payload is the controller's own list, not a copy";
}

// A pair swaps when the front wheel has the smaller z and has not crossed. "Leader first" starts
// at 1 3 2 4 and goes through 3 2 4 1 and 3 4 2 1 to 4 3 2 1. In the last case B at 5 gives way to
// A at 10 and then to C at 20, but C stays behind A, because A is now the front wheel of the pair
// and has crossed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankingTest,
    ::testing::Values(
        RankingCase{"all level: nobody moves", {{"A", 5, false}, {"B", 5, false}, {"C", 5, false}, {"D", 5, false}},
                    {"A", "B", "C", "D"}},
        RankingCase{"leader first", {{"A", 1, false}, {"B", 3, false}, {"C", 2, false}, {"D", 4, false}},
                    {"D", "B", "C", "A"}},
        RankingCase{"equal z keeps the earlier one ahead",
                    {{"A", 2, false}, {"B", 5, false}, {"C", 5, false}, {"D", 1, false}}, {"B", "C", "A", "D"}},
        RankingCase{"equal z from the other order", {{"C", 5, false}, {"B", 5, false}, {"A", 2, false}, {"D", 1, false}},
                    {"C", "B", "A", "D"}},
        RankingCase{"a wheel past the end line keeps the wheels behind it in the list behind it",
                    {{"A", 10, true}, {"B", 20, false}, {"C", 5, false}, {"D", 30, false}}, {"A", "D", "B", "C"}},
        RankingCase{"a crossed wheel can still be moved up from the pair before it",
                    {{"B", 5, false}, {"A", 10, true}, {"C", 20, false}, {"D", 1, false}}, {"A", "C", "B", "D"}}),
    [](const ::testing::TestParamInfo<RankingCase>& param) { return "Case" + std::to_string(param.index); });

// P starts first in the list but has the lowest z, and the rest are in rising order, so a sort of
// the open wheels would show up as a changed order.
TEST_F(RankingTest, AfterThePlayerFinishedTheOrderIsFrozenAndOnlyProgressIsSent) {
    Lay({{"P", 1, true}, {"A", 2, false}, {"B", 3, false}, {"C", 4, false}});
    BusSpy spy;
    spy.Listen();
    control->onPass = true;
    control->onUpdateProgressBar = true;
    control->FixedUpdate();
    EXPECT_EQ(Order(), (std::vector<std::string>{"P", "A", "B", "C"})) << "an AI overtaking on the run-out changes nothing";
    EXPECT_EQ(spy.rankings, 0);
    EXPECT_EQ(spy.progress, 1);
    EXPECT_EQ(spy.lastList, &control->_lstAllGamePlayer);

    control->onUpdateProgressBar = false;  // every wheel has reached the end line
    // The count stays at 1, so this second step sent no progress event.
    control->FixedUpdate();
    EXPECT_EQ(spy.progress, 1);
}

// A at 1 stands in front of B at 2, a pair that a normal step would swap. Lay made A the player's
// wheel, so the test has to clear the pointer itself.
TEST_F(RankingTest, WithoutAPlayerWheelTheStepDoesNothing) {
    Lay({{"A", 1, false}, {"B", 2, false}});
    control->_wheel = nullptr;
    BusSpy spy;
    spy.Listen();
    control->onPass = false;
    control->FixedUpdate();
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(spy.rankings, 0);
}

using CameraFollowTest = RaceTest;

TEST_F(CameraFollowTest, TheRigFollowsThePlayerBeforeTheStartWithoutRanking) {
    WriteLevel(1, {kStraight, kEnd});
    SetLevel(1);
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();
    BusSpy spy;
    spy.Listen();
    // Taken when the player's wheel was made, half a metre above the start point: rig minus wheel.
    const glm::vec3 made = kStartPoint + glm::vec3(0.0f, 0.5f, 0.0f);
    // With the rig at (2.8, 3.28, -11.52) and the wheel made at (0.5, 1.5, 3), the offset is (2.3,
    // 1.78, -14.52).
    EXPECT_NEAR(glm::length(gc._cameraToWheelDis - (kRigHome - made)), 0.0f, 1e-5f);
    const glm::vec3 wheelStart = gc._wheel->transform().position();

    // The wheel jumps 10 m ahead: the rig covers 10 x step x 10 = 20 % of the gap per step,
    // along the track and in height, keeping its own x.
    gc._wheel->transform().SetPosition(wheelStart + glm::vec3(0.4f, 0.0f, 10.0f));
    const glm::vec3 before = rig->transform().position();
    Step();
    // Read after the step, because physics may move the wheel during the frame and the rig aims at
    // where it is now.
    const glm::vec3 wheel = gc._wheel->transform().position();
    // The target keeps the rig's own x, although the wheel was also moved 0.4 sideways.
    const glm::vec3 target(before.x, wheel.y + gc._cameraToWheelDis.y, wheel.z + gc._cameraToWheelDis.z);
    const glm::vec3 after = rig->transform().position();
    EXPECT_FLOAT_EQ(after.x, kRigHome.x);
    EXPECT_NEAR(after.z, before.z + (target.z - before.z) * 0.2f, 1e-3f);
    // 20 % of the 10 m gap is 2 m. The tolerance is wider than above because the wheel's own
    // movement in the frame changes the gap a little.
    EXPECT_NEAR(after.z - before.z, 2.0f, 0.05f);
    EXPECT_NEAR(gc._CameraTargetPos.z, target.z, 1e-3f);
    Step(5);
    EXPECT_EQ(spy.rankings, 0) << "no ranking before the start signal";
}

TEST_F(CameraFollowTest, RankingRunsOnlyWhileRacingAndStopsAfterARebuild) {
    WriteLevel(1, {kStraight, kStraight, kEnd});
    SetLevel(1);
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();
    BusSpy spy;
    spy.Listen();
    Step(3);
    EXPECT_EQ(spy.rankings, 0);

    // Sent after three frames without a ranking, so the count that follows starts at zero and
    // belongs to the race alone.
    Message::Send(MsgType::RACING_WHEEL_GAME_START, 1);  // the player's start clears onPass
    ASSERT_FALSE(gc.onPass);
    Step(4);
    EXPECT_EQ(spy.rankings, 4) << "one ranking per physics step while racing";
    EXPECT_EQ(spy.lastList, &gc._lstAllGamePlayer);

    gc.NextLevel();
    // The spy stays registered through the rebuild, so its counter is cleared to count only what
    // comes after it.
    spy.rankings = 0;
    const float rigZ = rig->transform().position().z;
    EXPECT_EQ(rigZ, kRigHome.z) << "the rig goes home before the rebuild";
    // Opens a gap of 5 m for the rig to close; a rig already at its target would give the camera
    // check nothing to see. The wheel is fetched through gc again, since the rebuild may have
    // replaced it.
    gc._wheel->transform().SetPosition(gc._wheel->transform().position() + glm::vec3(0, 0, 5));
    Step(3);
    EXPECT_EQ(spy.rankings, 0) << "no ranking after a rebuild";
    EXPECT_GT(rig->transform().position().z, rigZ) << "but the camera still follows";

    // The start signal is sent again before GameClose, so the zero count below is taken after a
    // start and a close, not just carried over from the rebuild.
    Message::Send(MsgType::RACING_WHEEL_GAME_START, 0);
    gc.GameClose();
    spy.rankings = 0;
    Step(2);
    EXPECT_EQ(spy.rankings, 0) << "nor after a replay";
}

}  // namespace
}  // namespace game::test
