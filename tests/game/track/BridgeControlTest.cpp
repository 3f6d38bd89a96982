// Bridges in a whole race: every bridge piece tells the race it is there, and a replay
// (the reset message, then GameClose) leaves exactly one fresh copy per lane and bridge,
// replay after replay, with nothing left of the old copies' state.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FindObjects.h"
#include "engine/core/Trace.h"
#include "game/framework/Message.h"
#include "game/track/BoardReset.h"
#include "game/track/BridgeControl.h"
#include "tests/game/race/GameControlFixture.h"

namespace game::test {
namespace {

const glm::vec3 kBoardAt{0.0f, 0.5f, 3.0f};  // the loose board's local position in the piece

class BridgeTest : public RaceTest {
protected:
    BridgeTest() {
        // The bridge piece: BridgeControl on the root, one loose board on a body.
        WriteJson("Track/Bridge",
                  json{{"name", "Bridge"},
                       {"components", json::array({json{{"type", "BridgeControl"}}})},
                       {"children",
                        json::array({json{{"name", "Board"},
                                          {"position", {kBoardAt.x, kBoardAt.y, kBoardAt.z}},
                                          {"components", json::array({json{{"type", "BoxCollider"}, {"size", {1, 0.1, 1}}},
                                                                      json{{"type", "Rigidbody"}, {"useGravity", false}},
                                                                      json{{"type", "BoardReset"}}})}}})}});
        WriteLevel(1, {kBridge, kStraight, kBridge, kEnd});  // bridges at z 0 and 65
        SetLevel(1);
    }

    static std::vector<BridgeControl*> Bridges() { return engine::FindObjectsOfType<BridgeControl>(); }

    // The reset the race window sends, then the replay.
    void Replay() {
        Message::Send(MsgType::RACING_WHEEL_GAME_RESET);
        control->GameClose();
        Step();
    }

    // Lane of each live bridge (from its x) and its z, sorted.
    static std::vector<std::pair<int, float>> Placement() {
        std::vector<std::pair<int, float>> out;
        for (BridgeControl* b : Bridges()) {
            const glm::vec3 p = b->transform().position();
            out.emplace_back(static_cast<int>(std::lround(-p.x / 1.4f)), p.z);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::pair<int, float>> OnePerLane() {
        std::vector<std::pair<int, float>> out;
        for (int k = 0; k < 4; ++k) {
            out.emplace_back(k, 0.0f);
            out.emplace_back(k, 65.0f);
        }
        return out;
    }
};

TEST_F(BridgeTest, TheBridgesOfARaceTellTheRaceTheyAreThere) {
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();
    Step();
    EXPECT_TRUE(gc.onBridge);
    EXPECT_EQ(Placement(), OnePerLane());
}

TEST_F(BridgeTest, EveryReplayLeavesOneFreshCopyPerLaneWithNothingOfTheOldState) {
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();
    Step();

    for (int replay = 0; replay < 3; ++replay) {
        SCOPED_TRACE("replay " + std::to_string(replay));
        // Mess up the current bridges: a board knocked away and one piece marked.
        std::vector<engine::Ref<BridgeControl>> old;
        for (BridgeControl* b : Bridges()) old.emplace_back(b);
        ASSERT_EQ(old.size(), 8u);
        old[0]->transform().Find("Board")->SetLocalPosition({0, -20, 0});
        old[0]->gameObject().SetName("Broken");
        for (engine::Transform* board : {old[1]->transform().Find("Board")}) {
            engine::Object::Destroy(board->GetComponent<BoardReset>());
        }
        Step();

        Replay();
        for (const auto& b : old) EXPECT_FALSE(b) << "every old copy removed itself";
        EXPECT_EQ(Placement(), OnePerLane());
        for (BridgeControl* b : Bridges()) {
            EXPECT_EQ(b->gameObject().name(), "Bridge");
            engine::Transform* board = b->transform().Find("Board");
            ASSERT_NE(board, nullptr);
            EXPECT_EQ(board->localPosition(), kBoardAt);
            EXPECT_NE(board->GetComponent<BoardReset>(), nullptr);
            const int lane = static_cast<int>(std::lround(-b->transform().position().x / 1.4f));
            EXPECT_TRUE(OffLayer(b->transform(), 9 + lane).empty()) << "on its lane's layer";
        }
        EXPECT_TRUE(gc.onBridge);
    }
}

TEST_F(BridgeTest, StartsRemovalsAndBoardResetsAreTraced) {
    std::vector<std::string> seen;
    const int id = engine::Trace::AddListener(
        [&](std::string_view, const engine::TraceFields& f) {
            if (f["element"] == "BoardReset") {
                seen.push_back("BoardReset " + f["event"].get<std::string>());
            } else {
                seen.push_back(f["element"].get<std::string>() + " " + f["event"].get<std::string>() + " " +
                               std::to_string(f["z"].get<float>()));
            }
        },
        "track");
    StartRace();
    Step();
    Replay();
    engine::Trace::RemoveListener(id);
    std::sort(seen.begin(), seen.end());
    // Per lane: the bridges at z 0 and 65 started twice (built, then rebuilt), removed once;
    // the old boards heard the reset before they went.
    std::vector<std::string> expected;
    for (int lane = 0; lane < 4; ++lane) {
        for (const float z : {0.0f, 65.0f}) {
            expected.push_back("BoardReset reset");
            expected.push_back("BridgeControl bridge " + std::to_string(z));
            expected.push_back("BridgeControl bridge " + std::to_string(z));
            expected.push_back("BridgeControl remove " + std::to_string(z));
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace game::test
