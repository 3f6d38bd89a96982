// The finish: which slot pays for a resting position, the rest check after the finish
// collider, and what the player's stop reports (race_end trace, finish window, effect).
#include "engine/core/Log.h"
#include "game/framework/CharModel.h"
#include "tests/game/wheels/WheelFixture.h"

namespace game::test {
namespace {

// A resting position relative to the end line and the slot it earns; negative distances lie before
// the line.
struct SlotCase {
    float pastLine;  // metres beyond the end line
    int slot;
};

class EndSlotTest : public ::testing::TestWithParam<SlotCase> {};

// Truncation goes toward zero before the integer division: 39.9 becomes 39, and 39 / 20 gives slot
// 1. For -19.9 the result is -19 / 20 = 0, so no clamping is needed there, while -25 gives -1 and
// is raised to 0.
TEST_P(EndSlotTest, TruncatesTheDistanceThenDividesByTwentyAndPaysTheNearestSlotOutside) {
    const float endLine = 100.0f;
    EXPECT_EQ(WheelControl::EndSlotFor(endLine + GetParam().pastLine, endLine), GetParam().slot)
        << GetParam().pastLine << " m past the line";
}

// The values sit on both sides of the slot borders at 20, 40 and 200 m. The two 1e9 cases guard
// the conversion of a huge distance to an integer, which must end at the nearest slot and not wrap
// round.
INSTANTIATE_TEST_SUITE_P(Slots, EndSlotTest,
                         ::testing::Values(SlotCase{0.0f, 0}, SlotCase{19.9f, 0}, SlotCase{20.0f, 1},
                                           SlotCase{39.9f, 1}, SlotCase{40.0f, 2}, SlotCase{199.0f, 9},
                                           SlotCase{-5.0f, 0}, SlotCase{-19.9f, 0},
                                           // outside the ten slots: the nearest one
                                           SlotCase{-25.0f, 0}, SlotCase{200.0f, 9}, SlotCase{250.0f, 9},
                                           SlotCase{1e9f, 9}, SlotCase{-1e9f, 0}));

// Builds a race in which the wheel's speed is fully under the test's control, so that the rest
// check sees exactly the speed asked for.
class FinishTest : public WheelFixture {
protected:
    // The player's wheel started and rolling at `speed` along +z, `pastLine` metres beyond
    // the end line at z = 100, in a race of four with the player in `rank`.
    WheelPlayer* Rolling(float speed, float pastLine, int rank = 1) {
        RacingWheelModel& model = RacingWheelModel::inst();
        // Gravity and both jump speeds are zeroed because there is no floor here; the wheel hangs
        // at y = 5 and only its z velocity matters.
        model.gravity = 0.0f;
        model.jumpSpeedAmplify = 0.0f;
        model.jumpSpeedNarrow = 0.0f;
        FinishSlots();
        WheelPlayer* player = Player({0.0f, 5.0f, 100.0f + pastLine}, 100.0f);
        player->_rigidBody->useGravity = false;
        // Player() has already added the wheel to the race list. The list is emptied and refilled
        // so that the player lands at index rank, which is where the reported rank and the order
        // of names come from.
        gc->_lstAllGamePlayer.clear();
        for (int i = 0; i < 4; ++i) {
            if (i == rank) {
                gc->_lstAllGamePlayer.push_back(player);
            } else {
                gc->_lstAllGamePlayer.push_back(Wheel<WheelControl>(i + 1, {2.0f * float(i + 1), 5.0f, 0.0f}));
                gc->_lstAllGamePlayer.back()->names = "Ai" + std::to_string(i);
            }
        }
        player->GameStart(1);
        // The speeds are cleared after GameStart, and the velocity is set last, so that nothing
        // the start sets up alters the requested speed.
        player->_speed = 0.0f;
        player->_initSpeed = 0.0f;
        player->_biggerSpeed = 0.0f;
        player->_speedUp = 0.0f;  // neither the push nor the start boost adds speed
        player->_rigidBody->SetVelocity({0.0f, 0.0f, speed});
        player->_rigidBody->WakeUp();
        gc->onSpeed = true;
        return player;
    }
};

TEST_F(FinishTest, APlayerSlowerThanSixStopsAtOnceAndReportsTheRace) {
    engine::LogCapture log;
    TraceLog ends("race_end");
    gc->aerateNum = 5;
    gc->aerateGet = 2;
    gc->raceStartTime = 0.0f;
    Frame(10);  // 0.2 s of race
    WheelPlayer* player = Rolling(0.0f, 45.0f, 2);
    Frame();
    // The wheel stands still, below the limit of 6, so the stop is reported inside this call and
    // no further frame is needed before the trace is read.
    player->OnEnePos();

    ASSERT_EQ(ends.entries.size(), 1u);
    const engine::TraceFields& e = ends.entries[0];
    std::vector<std::string> keys;
    for (auto it = e.begin(); it != e.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"level", "asset", "rank", "slot", "coins", "time", "pickups", "names"}));
    EXPECT_EQ(e["level"], 2);
    EXPECT_EQ(e["asset"], CharModel::inst().GetAssetLevel());
    EXPECT_EQ(e["rank"], 2);
    // 45 m past the line gives 45 / 20 = slot 2, and that slot pays 80 + 5 x 2 = 90 coins.
    EXPECT_EQ(e["slot"], 2);
    EXPECT_EQ(e["coins"], 90);
    // Ten frames before the set-up and one after it, at 0.02 s each, make 0.22 s since
    // raceStartTime.
    EXPECT_DOUBLE_EQ(e["time"].get<double>(), 0.22);
    // Collected pickups come first, then the number available: aerateGet 2 of aerateNum 5.
    EXPECT_EQ(e["pickups"], engine::TraceFields::array({2, 5}));
    EXPECT_EQ(e["names"], engine::TraceFields::array({"Ai0", "Ai1", "Player", "Ai3"}));

    EXPECT_FALSE(gc->onSpeed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warn, "@WindowManager unregister FINISH"))
        << "the finish window is asked for";
    EXPECT_NE(engine::GameObject::Find("GetCoin"), nullptr);
    Seconds(3.1f);
    EXPECT_EQ(engine::GameObject::Find("GetCoin"), nullptr) << "the coin effect lasts 3 s";
    EXPECT_EQ(ends.entries.size(), 1u) << "one stop per run";
}

TEST_F(FinishTest, AFastWheelRollsOnUntilItDropsBelowSixAndStopsOnce) {
    TraceLog ends("race_end");
    WheelPlayer* player = Rolling(10.0f, 0.0f);
    player->OnEnePos();
    player->OnEnePos();  // a second touch of the finish ground changes nothing
    Seconds(1.0f);
    EXPECT_TRUE(ends.entries.empty());

    // Just under the limit of 6. The wheel has covered about 10 m by now, and 10 / 20 truncates to
    // slot 0, which pays 80.
    player->_rigidBody->SetVelocity({0.0f, 0.0f, 5.9f});
    Frame();
    ASSERT_EQ(ends.entries.size(), 1u);
    // 10 m/s for about a second from the line: slot 0.
    EXPECT_EQ(ends.entries[0]["slot"], 0);
    EXPECT_EQ(ends.entries[0]["coins"], 80);
    Seconds(1.0f);
    EXPECT_EQ(ends.entries.size(), 1u);
}

TEST_F(FinishTest, TheFinishStopsTheWheelsRoutinesAndOnlyThePlayerWaitsForRest) {
    TraceLog ends("race_end");
    FinishSlots();
    Floor(10);
    AiData path;
    // The only step is a shrink far ahead at z = 1000, so the AI is big until then and has a
    // running routine for the finish to stop.
    path.lstAllStep = {{1000.0f, 1}};
    WheelAi* ai = Ai(1, {-1.4f, 0.5f, 0.0f}, path);
    ai->GameStart(0);
    Frame();
    ASSERT_TRUE(ai->core.IsRunning()) << "the AI grows right after the start";
    ai->OnEnePos();
    EXPECT_FALSE(ai->core.IsRunning());
    EXPECT_TRUE(ai->onEndPos);
    const glm::vec3 scale = ModelScale(*ai);
    // Five seconds span many 0.3 s watchdog windows and its 2 s pause, so a routine that survived
    // the finish would have changed the size by now.
    Seconds(5.0f);
    EXPECT_EQ(ModelScale(*ai), scale) << "no path routine or watchdog changes its size any more";
    EXPECT_TRUE(ends.entries.empty());
}

TEST_F(FinishTest, AStopBeyondTheLastSlotPaysTheLastSlot) {
    TraceLog ends("race_end");
    WheelPlayer* player = Rolling(0.0f, 230.0f);
    Frame();
    player->OnEnePos();
    ASSERT_EQ(ends.entries.size(), 1u);
    // 230 / 20 gives 11, which is lowered to the last slot, 9; that one pays 80 + 5 x 9 = 125.
    EXPECT_EQ(ends.entries[0]["slot"], 9);
    EXPECT_EQ(ends.entries[0]["coins"], 125);
}

}  // namespace
}  // namespace game::test
