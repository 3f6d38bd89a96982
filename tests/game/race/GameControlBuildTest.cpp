// Building a race from a level's piece list: the single- or multi-piece builder, lane
// offsets and layers, piece placement, the end line and key, charge pickups, the finish
// slots, bridge replays, and the refusal to race on a bad level file or tuning data.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/ToolsModel.h"
#include "game/track/EndCollider.h"
#include "game/wheels/WheelPlayer.h"
#include "tests/game/race/GameControlFixture.h"

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

using BuildTest = RaceTest;

// The name of the lane root shows which builder ran, since both leave one root per lane under the
// road.
struct ChoiceCase {
    std::vector<int> pieces;
    const char* laneRootName;  // "Whole" for the single-piece builder, "roads" for the multi-piece one
};

class BuilderChoiceTest : public RaceTest, public ::testing::WithParamInterface<ChoiceCase> {};

// The length of the list picks the builder. A single entry is an index into the whole tracks, so
// {0} means whole track 0, while two or more entries are piece numbers laid end to end.
TEST_P(BuilderChoiceTest, OneEntryBuildsAWholeTrackAnyOtherCountThePieces) {
    WriteLevel(1, GetParam().pieces);
    SetLevel(1);
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();
    ASSERT_EQ(gc.road->childCount(), 4u) << "one copy per lane";
    for (engine::Transform* lane : Lanes()) EXPECT_EQ(lane->gameObject().name(), GetParam().laneRootName);
    EXPECT_EQ(gc._lstAllGamePlayer.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Lists, BuilderChoiceTest,
                         ::testing::Values(ChoiceCase{{0}, "Whole"}, ChoiceCase{{kFlat, kEnd}, "roads"},
                                           ChoiceCase{{kStraight, kSlope, kEnd}, "roads"}));

// A whole track is placed at the scene's start point, unlike a track of pieces, which starts at
// the origin. Lane k lies 1.4 m further to the negative x side, so lane 3 is 4.2 m from lane 0.
TEST_F(BuildTest, ASinglePieceLevelIsPlacedFromTheStartPointLaneByLane) {
    WriteLevel(1, {0});
    SetLevel(1);
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();
    const std::vector<engine::Transform*> lanes = Lanes();
    for (int k = 0; k < 4; ++k) {
        const glm::vec3 p = lanes[k]->position();
        EXPECT_NEAR(p.x, kStartPoint.x - 1.4f * k, 1e-5f) << "lane " << k;
        EXPECT_FLOAT_EQ(p.y, kStartPoint.y);
        EXPECT_FLOAT_EQ(p.z, kStartPoint.z);
        // OffLayer returns the objects that are not on the given layer, so an empty result means
        // the whole subtree was moved. Lanes 0 to 3 use layers 9 to 12.
        EXPECT_TRUE(OffLayer(*lanes[k], 9 + k).empty()) << "lane " << k << " on layer " << 9 + k;
    }
    // The end line is child 1 of the end group (child 1), read from lane 0.
    EXPECT_FLOAT_EQ(gc._runWayLength, kStartPoint.z + kWholeEndLine);
    // The length is kept both in the controller and in the model, and the two must agree after a
    // build.
    EXPECT_FLOAT_EQ(RacingWheelModel::inst().runWayLength, gc._runWayLength);
    // Every descendant of the pickup group (child 2) marks one pickup beside the lanes.
    ASSERT_EQ(gc._lstAerateEff.size(), 3u);
    EXPECT_EQ(gc.aerateNum, 3);
    // Only y and z are taken from the start point and the marker; x is a fixed -2.2 for every
    // pickup.
    const glm::vec3 expected[] = {{-2.2f, kStartPoint.y + 1, kStartPoint.z + 20},
                                  {-2.2f, kStartPoint.y + 2, kStartPoint.z + 40},
                                  {-2.2f, kStartPoint.y + 2, kStartPoint.z + 45}};
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 p = gc._lstAerateEff[i]->transform().position();
        EXPECT_NEAR(glm::length(p - expected[i]), 0.0f, 1e-4f) << "pickup " << i;
        // The pickups hang under the controller and not under the road, so clearing them is a
        // separate step from replacing the track.
        EXPECT_EQ(gc._lstAerateEff[i]->transform().parent(), &gc.transform());
    }
    EXPECT_FALSE(gc._objKey) << "level 1 is odd: no key";
}

// Each piece starts where the lengths before it add up to: the slope at 40, and the end piece at
// 40 + 60 = 100. The sideways shift applies to the whole lane, so z is the same in all four.
TEST_F(BuildTest, MultiPieceLanesStartAtTheOriginShiftedSidewaysAndPiecesFollowTheirLengths) {
    WriteLevel(1, {kStraight, kSlope, kEnd});  // 40, 60, 20 m
    SetLevel(1);
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();
    const std::vector<engine::Transform*> lanes = Lanes();
    ASSERT_EQ(lanes.size(), 4u);
    const float zs[] = {0, 40, 100};
    const char* names[] = {"Straight", "Slope", "End"};
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(lanes[k]->childCount(), 3u);
        for (int i = 0; i < 3; ++i) {
            const engine::Transform* piece = lanes[k]->GetChild(i);
            EXPECT_EQ(piece->gameObject().name(), names[i]);
            EXPECT_NEAR(piece->position().x, -1.4f * k, 1e-5f) << "lane " << k;
            EXPECT_FLOAT_EQ(piece->position().y, 0.0f);
            EXPECT_FLOAT_EQ(piece->position().z, zs[i]);
        }
        EXPECT_TRUE(OffLayer(*lanes[k], 9 + k).empty()) << "every object of lane " << k << " on layer " << 9 + k;
    }
    EXPECT_NEAR(lanes[3]->GetChild(0)->position().x, -4.2f, 1e-5f);
    EXPECT_FLOAT_EQ(gc._runWayLength, 105.0f) << "piece 1 at z 100, its end line 5 m in";
    EXPECT_TRUE(gc.road->gameObject().isStatic());
    EXPECT_EQ(gc._lstAerateEff.size(), 0u);
}

// A boost piece is 30 m long, so the second one starts at 30 + 40 = 70. Each pickup lies 10 m into
// its piece, giving z 10 and z 80.
TEST_F(BuildTest, TaggedPiecesGetOneChargePickupEachTenMetresIn) {
    WriteLevel(1, {kBoost, kStraight, kBoost, kEnd});  // boosts at z 0 and 70
    SetLevel(1);
    GameControl& gc = StartRace();
    ASSERT_EQ(gc.aerateNum, 2) << "placed in lane 0's pass only, serving all four lanes";
    ASSERT_EQ(gc._lstAerateEff.size(), 2u);
    EXPECT_NEAR(glm::length(gc._lstAerateEff[0]->transform().position() - glm::vec3(-2.2f, 0, 10)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(gc._lstAerateEff[1]->transform().position() - glm::vec3(-2.2f, 0, 80)), 0, 1e-4f);
}

TEST_F(BuildTest, ChargePickupsLieOnTheSharedLayerSoAnOpponentTouchingOneTakesItFromThePlayer) {
    // The pickup as the game ships it: a trigger sphere with its behaviour, its template on
    // lane 0's layer; the lanes meet as the packaged layer matrix says.
    WriteJson("Prefabs/Aerate",
              json{{"name", "Aerate"},
                   {"layer", 9},
                   {"components", json::array({json{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.65}},
                                               json{{"type", "Aerate"}}})},
                   {"children", json::array({json{{"name", "Orb"}}})}});
    // The shipped matrix is loaded in place of a made-up one, because the test depends on which
    // layers really meet: layer 0 with each of the lane layers 9 to 12.
    engine::LayerMatrix layers;
    ASSERT_TRUE(layers.Load(std::string(ROLL_DATA_DIR) + "/bundle/physicsLayers.json"));
    auto* world = dynamic_cast<engine::PhysicsWorld*>(engine.physics());
    ASSERT_NE(world, nullptr);
    // Has to be in place before the wheels are moved, since the contacts checked below depend on
    // it.
    world->SetLayers(layers);
    WriteLevel(1, {kBoost, kBoost, kEnd});
    SetLevel(1);
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();
    ASSERT_EQ(gc._lstAerateEff.size(), 2u);
    for (const auto& pickup : gc._lstAerateEff) {
        EXPECT_TRUE(OffLayer(pickup->transform(), 0).empty()) << "one pickup serves all four lanes";
    }
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(layers.Collides(0, 9 + k)) << "lane " << k << " meets the pickups";

    // Lane 2's opponent rolls through the first pickup, the player through the second.
    engine::GameObject* first = gc._lstAerateEff[0].get();
    engine::GameObject* second = gc._lstAerateEff[1].get();
    // Before the race starts the list is still in lane order, so index 2 is lane 2. The two
    // assertions make sure of that, as the ranking sort reorders this list during a race.
    WheelControl* ai = gc._lstAllGamePlayer[2];
    ASSERT_EQ(ai->runWayNumber, 2);
    ASSERT_EQ(ai->gameObject().layer(), 11);
    // Put where the pickup is (a dynamic body: the physics meets a resting trigger only then).
    auto place = [](WheelControl* wheel, const glm::vec3& at) {
        wheel->_rigidBody->WakeUp();
        wheel->_rigidBody->MovePosition(at);
    };
    place(ai, first->transform().position());
    // A few steps let the queued move take effect and the trigger contact be reported.
    Step(3);
    EXPECT_FALSE(first->activeSelf()) << "taken by lane 2's opponent";
    EXPECT_TRUE(second->activeSelf());
    // Taking a pickup hides it whoever touches it, but the count goes up for the player's wheel
    // alone. That is why it is 0 here and 1 after the player's own contact.
    EXPECT_EQ(gc.aerateGet, 0) << "an opponent's pickup is lost to the player";

    place(gc._lstAllGamePlayer[0], second->transform().position());
    Step(3);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(gc.aerateGet, 1);
}

// Passing false reuses the existing pickups: they are switched on again, and neither the list nor
// the total grows. Comparing the pointer shows that the object is the same one and not a fresh
// copy.
TEST_F(BuildTest, UpdateAerateFalseShowsTakenPickupsAgainWithoutMakingNewOnes) {
    WriteLevel(1, {kBoost, kBoost, kEnd});
    SetLevel(1);
    GameControl& gc = StartRace();
    ASSERT_EQ(gc._lstAerateEff.size(), 2u);
    engine::GameObject* first = gc._lstAerateEff[0].get();
    first->SetActive(false);  // taken in the last run
    gc.UpdateAerate(false);
    ASSERT_EQ(gc._lstAerateEff.size(), 2u);
    EXPECT_EQ(gc._lstAerateEff[0].get(), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(gc.aerateNum, 2);

    first->SetActive(false);
    gc.GameClose();  // a replay restores them the same way
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(gc._lstAerateEff.size(), 2u);

    // A Ref tests false once its object has been destroyed, so this copy shows whether the old
    // pickup is gone even after the list has been refilled.
    const engine::Ref<engine::GameObject> old = gc._lstAerateEff[1];
    // The stored level is still 1, so the same file is built again and the count comes back to
    // two; only the objects are new.
    gc.NextLevel();  // a new level destroys them and builds its own
    EXPECT_FALSE(old);
    EXPECT_EQ(gc._lstAerateEff.size(), 2u);
    EXPECT_EQ(gc.aerateNum, 2);
}

// The key depends on two things: the level must be even, and its key must not be marked as taken.
// The cases cover both reasons for having none.
struct KeyCase {
    int level;
    bool takenBefore;
    bool keyShown;
};

class KeyTest : public RaceTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, OnlyEvenLevelsWhoseKeyWasNotTakenShowTheKey) {
    const KeyCase& c = GetParam();
    WriteLevel(c.level, {kStraight, kEnd});
    SetLevel(c.level);
    // Has to be stored before the race is built, because the build decides whether the key is
    // placed.
    if (c.takenBefore) ToolsModel::inst().SaveLevelGetKey(c.level);
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();
    EXPECT_EQ(static_cast<bool>(gc._objKey), c.keyShown);
    if (c.keyShown) {
        // At the end piece's child 2 (piece at z 40, marker 12 m in and 1 m up), under the controller.
        EXPECT_NEAR(glm::length(gc._objKey->transform().position() - glm::vec3(0, 1, 52)), 0, 1e-4f);
        // The straight's 40 m plus the marker's 12 m into the end piece.
        EXPECT_FLOAT_EQ(gc._keyPos, 52.0f);
        EXPECT_EQ(gc._objKey->transform().parent(), &gc.transform());
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, KeyTest,
                         ::testing::Values(KeyCase{1, false, false}, KeyCase{2, false, true}, KeyCase{2, true, false},
                                           KeyCase{3, false, false}, KeyCase{4, false, true}));

// Level 2 is raced first on purpose, so that an end line at 45 m is already known. Had level 4
// been built without an end piece, its wheels would have finished at that old line, part way along
// a 100 m track.
TEST_F(BuildTest, ALevelWithoutTheEndPieceIsNotRacedForItWouldFinishAtTheLastEndLine) {
    WriteLevel(2, {kStraight, kEnd});
    WriteLevel(4, {kStraight, kSlope});
    SetLevel(2);
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();

    SetLevel(4);
    gc.NextLevel();
    EXPECT_FALSE(gc.raceReady());
    EXPECT_EQ(gc.raceError(), "data/LevelData/level/4.json: allAi: no end piece 1: the level has no end line");
    EXPECT_TRUE(gc._lstAllGamePlayer.empty()) << "no wheels, so nothing can win it";
}

// The key belongs to the controller and would outlive the track, so the next build has to remove
// it. Level 3 is odd and places none of its own, which leaves the reference empty.
TEST_F(BuildTest, TheNextBuildRemovesTheKeyOfTheLastLevel) {
    WriteLevel(2, {kStraight, kEnd});
    WriteLevel(3, {kSlope, kEnd});
    SetLevel(2);
    GameControl& gc = StartRace();
    const engine::Ref<engine::GameObject> key = gc._objKey;
    ASSERT_TRUE(key);
    SetLevel(3);
    gc.NextLevel();
    EXPECT_FALSE(key);
    EXPECT_FALSE(gc._objKey);
    // The slope's 60 m plus 5 m to the end line.
    EXPECT_FLOAT_EQ(gc._runWayLength, 65.0f);
}

// The slots are children of the finish area, so moving that one object to a new end line carries
// all ten along. They are 20 m apart and pay 5 coins more each, from 80 in slot 0 to 125 in slot
// 9.
TEST_F(BuildTest, TenFinishSlotsAreMadeOnceAndFollowTheEndLine) {
    WriteLevel(1, {kStraight, kEnd});
    WriteLevel(2, {kStraight, kSlope, kEnd});
    SetLevel(1);
    GameControl& gc = StartRace();
    engine::Transform* finish = gc.transform().GetChild(1);
    // The end line is at 40 + 5 = 45.
    EXPECT_NEAR(glm::length(finish->position() - glm::vec3(1.0f, -2.0f, 45.0f)), 0, 1e-4f)
        << "moved to the end line, keeping x and y";
    ASSERT_EQ(gc._lstendPos.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(gc._lstendPos[i]->transform().parent(), finish);
        EXPECT_FLOAT_EQ(gc._lstendPos[i]->transform().localPosition().z, 20.0f * i);
        EXPECT_EQ(gc.GetEndPosCoin(i), 80 + 5 * i);
    }
    // Floors tinted with one colour walk running on across the slots.
    auto tint = [](const engine::Ref<engine::GameObject>& floor) {
        engine::MaterialPropertyBlock block;
        floor->GetComponent<engine::MeshRenderer>()->GetPropertyBlock(block);
        // The default of -1 comes out as -255, which no real colour gives, so a floor without a
        // tint fails the comparison. Rounding after scaling to 0-255 removes float noise.
        return glm::round(block.GetColor("_Color", glm::vec4(-1)) * 255.0f);
    };
    // Green drops by 25 from floor to floor: 190, 165, then 140 on the first floor of the next
    // slot, so the colour does not start again at a slot's edge.
    EXPECT_EQ(tint(gc._lstendPos[0]->lstAllFloor[0]), glm::vec4(0, 190, 255, 255));
    EXPECT_EQ(tint(gc._lstendPos[0]->lstAllFloor[1]), glm::vec4(0, 165, 255, 255));
    EXPECT_EQ(tint(gc._lstendPos[1]->lstAllFloor[0]), glm::vec4(0, 140, 255, 255));

    EndCollider* slot3 = gc._lstendPos[3];
    SetLevel(2);
    gc.NextLevel();
    ASSERT_EQ(gc._lstendPos.size(), 10u);
    EXPECT_EQ(gc._lstendPos[3], slot3) << "the slots live for the whole scene";
    EXPECT_FLOAT_EQ(finish->position().z, 105.0f);
    // Slot 3 sits 3 * 20 = 60 m past the new end line, at 165.
    EXPECT_FLOAT_EQ(slot3->transform().position().z, 105.0f + 60.0f);
    // Still ten and not twenty: the second build added no slots.
    EXPECT_EQ(gc.transform().GetChild(1)->childCount(), 10u);
}

// A bridge is 25 m long, so the second one starts at 25 + 40 = 65. A replay keeps the road but
// adds fresh bridges, and it does so only if a bridge has reported itself through SetBridge().
TEST_F(BuildTest, AReplayRebuildsTheBridgePiecesOfEveryLaneOnlyWhenTheLevelHasBridges) {
    WriteLevel(1, {kBridge, kStraight, kBridge, kEnd});  // bridges at z 0 and 65
    SetLevel(1);
    GameControl& gc = StartRace();
    const std::size_t before = gc.road->childCount();
    gc.GameClose();
    EXPECT_EQ(gc.road->childCount(), before) << "no bridge reported itself: nothing rebuilt";

    gc.SetBridge();
    ASSERT_TRUE(gc.onBridge);
    gc.GameClose();
    // Four lanes with two bridges each. The new ones are direct children of the road, added after
    // what was there.
    ASSERT_EQ(gc.road->childCount(), before + 8);
    for (int k = 0; k < 4; ++k) {
        for (int b = 0; b < 2; ++b) {
            // The new bridges come lane by lane and in track order within a lane. With four
            // children before, the second bridge of lane 2 is child 4 + 4 + 1 = 9.
            const engine::Transform* bridge = gc.road->GetChild(before + 2 * k + b);
            EXPECT_EQ(bridge->gameObject().name(), "Bridge");
            EXPECT_NEAR(bridge->position().x, -1.4f * k, 1e-5f);
            EXPECT_FLOAT_EQ(bridge->position().z, b == 0 ? 0.0f : 65.0f);
            EXPECT_TRUE(OffLayer(*bridge, 9 + k).empty());
        }
    }
    gc.NextLevel();
    EXPECT_FALSE(gc.onBridge) << "cleared with the track";
}

// The copied Ref follows the old road object: it stays valid through a replay and turns false once
// the next level has destroyed it, while the controller's own reference points at the new road.
TEST_F(BuildTest, AReplayKeepsTheTrackAndANextLevelReplacesIt) {
    WriteLevel(1, {kStraight, kEnd});
    SetLevel(1);
    GameControl& gc = StartRace();
    const engine::Ref<engine::Transform> road = gc.road;
    gc.GameClose();
    EXPECT_TRUE(road);
    EXPECT_EQ(gc.road.get(), road.get());
    gc.NextLevel();
    EXPECT_FALSE(road);
    EXPECT_TRUE(gc.road);
}

// --- A chosen track ---------------------------------------------------------------------------

// The names of lane 0's pieces and their z, in order.
std::vector<std::pair<std::string, float>> LaneZero(const GameControl& gc) {
    std::vector<std::pair<std::string, float>> out;
    const engine::Transform* lane = gc.road->GetChild(0);
    for (std::size_t i = 0; i < lane->childCount(); ++i) {
        out.emplace_back(lane->GetChild(i)->gameObject().name(), lane->GetChild(i)->position().z);
    }
    return out;
}

// The chosen track takes the place of the level file altogether. Level 2 has no file, so building
// it would fail if the file were still needed.
TEST_F(BuildTest, AChosenTrackIsRacedInsteadOfEveryLevelFileAndItsBridgesComeBackOnAReplay) {
    WriteLevel(1, {kSlope, kEnd});  // level 2 has no file at all
    SetLevel(1);
    // Has to be set before StartRace(), which builds the track.
    RacingWheelModel::inst().chosenTrack = {kStraight, kBridge, kEnd};  // 40 + 25 m, end line 5 m into End
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();
    const std::vector<std::pair<std::string, float>> expected = {{"Straight", 0.0f}, {"Bridge", 40.0f}, {"End", 65.0f}};
    EXPECT_EQ(LaneZero(gc), expected);
    EXPECT_EQ(gc.road->childCount(), 4u);
    EXPECT_FLOAT_EQ(gc._runWayLength, 70.0f);
    EXPECT_EQ(gc._lstAllGamePlayer.size(), 4u) << "the AI wheels race it too";

    gc.SetBridge();
    gc.GameClose();
    ASSERT_EQ(gc.road->childCount(), 8u) << "one fresh bridge per lane";
    // Children 0 to 3 are the lanes and 4 to 7 the new bridges, so child 4 is lane 0's, back at
    // the 40 m where the straight ends.
    EXPECT_FLOAT_EQ(gc.road->GetChild(4)->position().z, 40.0f);

    SetLevel(2);
    gc.NextLevel();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();
    EXPECT_EQ(LaneZero(gc), expected) << "the next level races the same chosen track";
}

// The rule that a single entry means a whole track holds for level files only. Here the entry is a
// piece number, so the multi-piece builder runs and the end line is 5 m from the origin.
TEST_F(BuildTest, AChosenTrackOfOneEntryIsAPieceNotAWholeTrack) {
    SetLevel(1);
    RacingWheelModel::inst().chosenTrack = {kEnd};
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady()) << gc.raceError();
    ASSERT_EQ(gc.road->childCount(), 4u);
    EXPECT_EQ(gc.road->GetChild(0)->gameObject().name(), "roads");
    EXPECT_FLOAT_EQ(gc._runWayLength, 5.0f);
}

TEST_F(BuildTest, AChosenTrackWithAnUnknownPieceGivesNoRaceAndSaysWhichPiece) {
    // Level 1 has a good file, so a race here would mean that the game had quietly fallen back to
    // it. The error names the chosen track and the index of the bad entry.
    WriteLevel(1, {kStraight, kEnd});
    SetLevel(1);
    RacingWheelModel::inst().chosenTrack = {kStraight, 99, kEnd};
    LogCapture log;
    GameControl& gc = StartRace();
    EXPECT_FALSE(gc.raceReady());
    EXPECT_NE(gc.raceError().find("the chosen track: allAi[1]: piece 99"), std::string::npos) << gc.raceError();
    EXPECT_TRUE(gc._lstAllGamePlayer.empty());
}

// --- Pieces read on first use ----------------------------------------------------------------

// The scene names its pieces by path; a race reads only the ones it builds, and a piece
// that will not read is skipped with its file named instead of stopping the build.
TEST_F(BuildTest, PiecesNamedByPathAreReadWhenARaceFirstBuildsThem) {
    Write("Track/Broken.json", "{ not json");
    WriteLevel(1, {kStraight, kBoost, kEnd});
    SetLevel(1);
    // The scene is made without stepping it, which leaves room to change its catalogue before the
    // first step builds the race.
    MakeScene();
    assets->lstAllRoadPath.assign(kCatalogueSize, std::string());
    const std::pair<int, const char*> paths[] = {{kFlat, "Track/Flat"},         {kEnd, "Track/End"},
                                                 {kBoost, "Track/Broken"},      {kStraight, "Track/Straight"},
                                                 {kSlope, "Track/Slope"},       {kBridge, "Track/Bridge"}};
    for (const auto& [id, path] : paths) assets->lstAllRoadPath[id] = path;
    // With all templates null, a piece can be had only by reading its path.
    assets->lstAllRoad.assign(kCatalogueSize, nullptr);
    LogCapture log;
    Step();
    ASSERT_TRUE(control->raceReady()) << control->raceError();
    // The boost's file is not valid JSON, so each lane has two pieces out of three and the end
    // piece moves up to z 40, right behind the straight.
    for (engine::Transform* lane : Lanes()) {
        ASSERT_EQ(lane->childCount(), 2u);
        EXPECT_EQ(lane->GetChild(0)->gameObject().name(), "Straight");
        EXPECT_EQ(lane->GetChild(1)->gameObject().name(), "End");
        EXPECT_FLOAT_EQ(lane->GetChild(1)->position().z, 40.0f) << "the skipped piece takes no room";
    }
    EXPECT_TRUE(assets->lstAllRoad[kStraight] && assets->lstAllRoad[kEnd]);
    EXPECT_FALSE(assets->lstAllRoad[kFlat]) << "a piece no race used is not read";
    // A piece that has a path but has not been read still counts as present. The entry is dropped
    // only after a failed read, as the next check shows.
    EXPECT_TRUE(assets->HasRoadPiece(kFlat));
    EXPECT_FALSE(assets->HasRoadPiece(kBoost)) << "a piece that did not read is gone from the catalogue";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AssetPrefabsManager: piece 2 (template \"Track/Broken\") does not load"));
}

// The scene's lists read on first use (pieces, whole tracks): paths or gaps; a path with no
// file stops the scene with its entry named.
TEST_F(BuildTest, TheScenesTemplateListsKeepPathsAndRefuseOneWithoutAFile) {
    // Member pointers let one body check both lists, as pieces and whole tracks keep the same
    // rules: a list of paths, a list of templates of equal length, and a test for a usable entry.
    struct ListCase {
        const char* field;
        const std::vector<std::string> AssetPrefabsManager::*paths;
        const std::vector<AssetPrefabsManager::TemplatePtr> AssetPrefabsManager::*templates;
        bool (AssetPrefabsManager::*has)(int) const;
    };
    const ListCase lists[] = {
        {"lstAllRoad", &AssetPrefabsManager::lstAllRoadPath, &AssetPrefabsManager::lstAllRoad,
         &AssetPrefabsManager::HasRoadPiece},
        {"roadList", &AssetPrefabsManager::roadListPath, &AssetPrefabsManager::roadList,
         &AssetPrefabsManager::HasWholeTrack}};
    for (const ListCase& c : lists) {
        SCOPED_TRACE(c.field);
        // Wraps the list in a minimal object with one component, so that it goes through the same
        // field parsing as a real scene.
        const auto parse = [&](const json& list) {
            return engine::Template::Parse(
                json{{"name", "Assets"},
                     {"components", json::array({json{{"type", "AssetPrefabsManager"}, {c.field, list}}})}},
                "test-assets", engine.components());
        };
        const auto good = parse(json::array({"Track/Straight", nullptr, "Track/Slope"}));
        ASSERT_TRUE(good);
        engine::GameObject* made = engine::Object::Instantiate(good);
        ASSERT_NE(made, nullptr);
        const auto* read = made->GetComponent<AssetPrefabsManager>();
        ASSERT_NE(read, nullptr);
        // A null entry is kept as an empty path, so the entries after it keep their index; level
        // files refer to pieces by that number.
        EXPECT_EQ(read->*c.paths, (std::vector<std::string>{"Track/Straight", "", "Track/Slope"}));
        EXPECT_EQ((read->*c.templates).size(), 3u);
        EXPECT_TRUE((read->*c.has)(0));
        EXPECT_FALSE((read->*c.has)(1));
        // An index past the end is answered with false, the same as a gap.
        EXPECT_FALSE((read->*c.has)(3));

        // The first two messages name the entry by its index. The third has no index, since the
        // value is not an array at all.
        const std::pair<json, const char*> bad[] = {
            {json::array({"Track/Straight", "Track/Nowhere"}), "[1] template \"Track/Nowhere\" does not load"},
            {json::array({"Track/Straight", 7}), "[1] expects a template path or null, got number 7"},
            {json("Track/Straight"), "expects an array of template paths, got string \"Track/Straight\""}};
        for (const auto& [list, problem] : bad) {
            // A new capture for each case, so a message from an earlier one cannot satisfy this
            // check.
            LogCapture log;
            EXPECT_FALSE(parse(list)) << list.dump();
            EXPECT_TRUE(log.Contains(LogLevel::Error, fmt::format("test-assets: Assets/components[0] (AssetPrefabsManager): "
                                                                  "field \"{}\" {}",
                                                                  c.field, problem)))
                << list.dump();
        }
    }
}

// A single-piece level's whole track named by path only is read when its race is built.
TEST_F(BuildTest, AWholeTrackNamedByPathIsReadWhenItsRaceIsBuilt) {
    WriteLevel(1, {0});
    SetLevel(1);
    MakeScene();
    // Both whole tracks are known by path only. The second names a file that was not written here,
    // which does no harm because no race asks for it.
    assets->roadList = {nullptr, nullptr};
    assets->roadListPath = {"Track/Whole", "Track/Broken"};
    Step();
    ASSERT_TRUE(control->raceReady()) << control->raceError();
    for (engine::Transform* lane : Lanes()) EXPECT_EQ(lane->gameObject().name(), "Whole");
    EXPECT_TRUE(assets->roadList[0]);
    EXPECT_FALSE(assets->roadList[1]) << "a whole track no race used is not read";
}

// --- No race on bad data ----------------------------------------------------------------------

struct BadLevelCase {
    // Used in the failure output only, to tell which case went wrong.
    const char* what;
    std::string levelFile;   // text of LevelData/level/1.json; empty: no file
    std::string inMessage;   // part of raceError()
};

class BadLevelTest : public RaceTest, public ::testing::WithParamInterface<BadLevelCase> {};

// Each case must leave the controller in the same state: no wheels, no player's wheel, the reason
// in raceError() and that same text in the log. Stepping and replaying afterwards must not change
// it.
TEST_P(BadLevelTest, NoWheelsAndTheReasonIsLogged) {
    const BadLevelCase& c = GetParam();
    // With no text the file is left out, which is the missing-file case.
    if (!c.levelFile.empty()) Write("LevelData/level/1.json", c.levelFile);
    SetLevel(1);
    LogCapture log;
    GameControl& gc = StartRace();
    EXPECT_FALSE(gc.raceReady()) << c.what;
    EXPECT_NE(gc.raceError().find(c.inMessage), std::string::npos) << gc.raceError();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "GameControl: no race: " + gc.raceError()));
    EXPECT_TRUE(gc._lstAllGamePlayer.empty());
    EXPECT_EQ(gc._wheel, nullptr);
    Step(3);  // the physics step does nothing without a player's wheel
    gc.GameClose();
    EXPECT_TRUE(gc._lstAllGamePlayer.empty()) << "no replay of a race that was not built";
}

// A list with several entries is checked as pieces and one with a single entry as a whole track,
// so [5] is reported as a missing whole track and not as a piece. The end piece has to be there
// and has to come last.
INSTANTIATE_TEST_SUITE_P(
    Files, BadLevelTest,
    ::testing::Values(BadLevelCase{"missing file", "", "LevelData/level/1"},
                      BadLevelCase{"empty list", R"({"allAi": []})", "LevelData/level/1"},
                      BadLevelCase{"not a list", R"({"allAi": "3,1"})", "LevelData/level/1"},
                      BadLevelCase{"unknown piece", R"({"allAi": [3, 99, 1]})", "allAi[1]: piece 99"},
                      BadLevelCase{"gap in the catalogue", R"({"allAi": [3, 4, 1]})", "allAi[1]: piece 4"},
                      BadLevelCase{"no such whole track", R"({"allAi": [5]})", "allAi[0]: 5"},
                      BadLevelCase{"no end piece", R"({"allAi": [0, 0, 0]})",
                                   "data/LevelData/level/1.json: allAi: no end piece 1: the level has no end line"},
                      BadLevelCase{"end piece first", R"({"allAi": [1, 3]})",
                                   "data/LevelData/level/1.json: allAi[0]: the end piece 1 comes last"},
                      BadLevelCase{"too long", fmt::format(R"({{"allAi": [{}1]}})", [] {
                                       std::string many;
                                       // 66665 straights and the final 1 make 66666 entries, far
                                       // above the limit of 200. The list is otherwise valid, with
                                       // the end piece last, so only its length can be the reason.
                                       for (int i = 0; i < 66665; ++i) many += "3,";
                                       return many;
                                   }()),
                                   "data/LevelData/level/1.json: allAi: 66666 pieces: a level has at most 200"}));

TEST_F(BuildTest, AnEmptyPieceListIsRefusedForItsRaceWouldHaveNoRoadAndTheFinishUnderTheStart) {
    WriteLevel(1, {});
    SetLevel(1);
    GameControl& gc = StartRace();
    EXPECT_FALSE(gc.raceReady());
    EXPECT_NE(gc.raceError().find("LevelData/level/1"), std::string::npos) << gc.raceError();
    EXPECT_TRUE(gc._lstAllGamePlayer.empty());

    // What the multi-piece builder would have raced: four lanes without a piece, no end line,
    // so the finish area stays at z = 0 and the wheels start inside it, paid for a finish
    // they never raced to.
    gc.CreateScene(std::vector<int>{});
    gc.CreateWheel();
    gc.UpdateEndPos(false);
    ASSERT_EQ(Lanes().size(), 4u);
    for (engine::Transform* lane : Lanes()) EXPECT_EQ(lane->childCount(), 0u);
    EXPECT_FLOAT_EQ(gc._runWayLength, 0.0f);
    const float startZ = gc._wheel->transform().position().z;
    EXPECT_GE(startZ, gc._runWayLength);
    // The first slot covers the 20 m from the end line, so a start between 0 and 20 lies inside
    // it.
    EXPECT_LT(startZ, gc._runWayLength + 20.0f) << "the player starts in the first finish slot";
}

// A text where a number is expected makes the tuning unreadable. The level file is good, so the
// missing road shows that the tuning is checked before any track is built.
TEST_F(BuildTest, BadTuningDataGivesNoRace) {
    Write("cfg/RacingWheelModelData.json", R"({"initSpeed": "fast"})");
    WriteLevel(1, {kStraight, kEnd});
    SetLevel(1);
    GameControl& gc = StartRace();
    EXPECT_FALSE(gc.raceReady());
    EXPECT_NE(gc.raceError().find("RacingWheelModelData"), std::string::npos) << gc.raceError();
    EXPECT_TRUE(gc._lstAllGamePlayer.empty());
    EXPECT_FALSE(gc.road);
}

// A failed build must not leave the controller stuck: the wheels of level 1 go when level 2 is
// refused, and level 3 brings back all four and clears the error text.
TEST_F(BuildTest, ABadNextLevelStopsTheRaceAndAGoodOneBringsItBack) {
    WriteLevel(1, {kStraight, kEnd});
    WriteLevel(2, {kStraight, 99});
    WriteLevel(3, {kSlope, kEnd});
    SetLevel(1);
    GameControl& gc = StartRace();
    ASSERT_TRUE(gc.raceReady());
    SetLevel(2);
    gc.NextLevel();
    EXPECT_FALSE(gc.raceReady());
    EXPECT_TRUE(gc._lstAllGamePlayer.empty());
    SetLevel(3);
    gc.NextLevel();
    EXPECT_TRUE(gc.raceReady()) << gc.raceError();
    EXPECT_EQ(gc._lstAllGamePlayer.size(), 4u);
    EXPECT_EQ(gc.raceError(), "");
}

}  // namespace
}  // namespace game::test
