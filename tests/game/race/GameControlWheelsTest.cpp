// The four wheels of a race: lanes, layers, name tags, the generic behaviour swapped for the
// player's or the AI's, the AI name pool and its refill rule, AI skins and path files, the
// player's skin swap, the speed-upgrade forwards, and a seed giving the same race.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "game/framework/Message.h"
#include "game/race/RaceTexts.h"
#include "game/race/RacingWheelModel.h"
#include "game/rewards/ToolsModel.h"
#include "game/wheels/WheelAi.h"
#include "game/wheels/WheelPlayer.h"
#include "tests/game/race/GameControlFixture.h"

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Fixture for races with one player and three opponents. Race() builds the race, while Ais() and
// Draws() read the controller's wheel list as it stands at the call. GameClose() replaces the
// wheels, so a test that rebuilds must call Ais() again instead of keeping the old pointers.
class WheelsTest : public RaceTest {
protected:
    // The level file and the chosen level have to be in place before StartRace() builds from them.
    // The check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
    // value, so a failed build is reported and the test goes on.
    GameControl& Race() {
        WriteLevel(1, {kStraight, kEnd});
        SetLevel(1);
        GameControl& gc = StartRace();
        EXPECT_TRUE(gc.raceReady()) << gc.raceError();
        return gc;
    }
    // What a race drew for the three opponents: skin, name and path file.
    static std::vector<std::string> Draws(const GameControl& gc) {
        std::vector<std::string> out;
        // The path file is told by its passTime, which the fixture sets to the file's number, so
        // two equal strings mean the same skin, name and file.
        for (WheelAi* ai : Ais(gc)) out.push_back(fmt::format("{} {} {}", SkinOf(ai), ai->names, ai->_aiData.passTime));
        return out;
    }
    // The AI wheels in lane order.
    static std::vector<WheelAi*> Ais(const GameControl& gc) {
        std::vector<WheelAi*> out;
        for (WheelControl* w : gc._lstAllGamePlayer) {
            // The cast gives null for the player's wheel, which drops it from the result and keeps
            // the list's lane order for the rest.
            if (auto* ai = dynamic_cast<WheelAi*>(w)) out.push_back(ai);
        }
        return out;
    }
};

TEST_F(WheelsTest, FourWheelsInLaneOrderEachOnItsLaneLayerWithItsOwnNameTag) {
    GameControl& gc = Race();
    Step();  // the generic behaviours are removed at the end of the frame
    // Both sizes are fatal checks because the loop below indexes the lists up to 3.
    ASSERT_EQ(gc._lstAllGamePlayer.size(), 4u);
    ASSERT_EQ(gc._lstAllRanKingName.size(), 4u);
    EXPECT_EQ(gc._wheel, gc._lstAllGamePlayer[0]);
    for (int k = 0; k < 4; ++k) {
        WheelControl* w = gc._lstAllGamePlayer[k];
        EXPECT_EQ(w->gameObject().name(), "wheel" + std::to_string(k));
        EXPECT_EQ(gc._lstAllRanKingName[k]->name(), "name" + std::to_string(k));
        EXPECT_EQ(w->_rankingName.get(), gc._lstAllRanKingName[k].get());
        EXPECT_EQ(w->runWayNumber, k);
        // Lane k uses layer 9 + k, so the four wheels take layers 9 to 12.
        EXPECT_TRUE(OffLayer(w->transform(), 9 + k).empty()) << "wheel " << k;
        const glm::vec3 p = w->transform().position();
        // Lanes lie 1.4 apart towards negative x: lane 3 starts at kStartPoint.x - 4.2, on the
        // same z as the others.
        EXPECT_NEAR(p.x, kStartPoint.x - 1.4f * k, 1e-4f);
        EXPECT_NEAR(p.z, kStartPoint.z, 1e-4f);
        // GetComponents with the base type finds the player and AI behaviours too, so a count of 1
        // proves the generic one is gone. Without the Step() above it would still be counted.
        EXPECT_EQ(w->gameObject().GetComponents<WheelControl>().size(), 1u) << "only the specific behaviour is left";
        EXPECT_EQ(dynamic_cast<WheelPlayer*>(w) != nullptr, k == 0);
        EXPECT_EQ(dynamic_cast<WheelAi*>(w) != nullptr, k != 0);
        EXPECT_EQ(w->_endLinePosZ, gc._runWayLength);
    }
    EXPECT_EQ(gc._lstAllGamePlayer[0]->names, RaceText("Player"));
    EXPECT_EQ(SkinOf(gc._lstAllGamePlayer[0]), "skin0") << "the skin in use";
    // The template's scales reach the specific behaviour (skin i's minScale.x is 0.3 + 0.01 i).
    for (WheelControl* w : gc._lstAllGamePlayer) {
        // Takes the skin number from the last character, which holds for one-digit skins: "skin2"
        // gives 2, so 0.32 and 1.12 are expected below.
        const int skin = SkinOf(w).back() - '0';
        EXPECT_FLOAT_EQ(w->minScale.x, 0.3f + 0.01f * skin);
        EXPECT_FLOAT_EQ(w->maxScale.y, 1.1f + 0.01f * skin);
    }
}

TEST_F(WheelsTest, ThePlayersWheelUsesTheSkinInUse) {
    // The skin in use and the list of owned skins are stored before the race is built, since the
    // player's wheel is chosen during the build.
    engine::Prefs::SetInt(ToolsModel::kToolsUseKey, 2);
    engine::Prefs::SetString(ToolsModel::kToolsAllGetKey, "[0,2]");
    GameControl& gc = Race();
    EXPECT_EQ(gc._useToolType, 2);
    EXPECT_EQ(SkinOf(gc._lstAllGamePlayer[0]), "skin2");
}

TEST_F(WheelsTest, ANamePoolOfThreeLeavesTwoAndTheNextDrawRefillsAllTwenty) {
    GameControl& gc = Race();
    gc.lstName = {"a", "b", "c"};
    // The flag goes with the hand-made list, so the draw takes one of these three names instead of
    // filling a new pool first.
    gc.lstNameCreated = true;
    const std::string first = gc.GetAiName();
    EXPECT_TRUE(first == "a" || first == "b" || first == "c") << first;
    ASSERT_EQ(gc.lstName.size(), 2u) << "three names are enough for a draw";
    const std::string second = gc.GetAiName();
    // The refill brings 20 names and the draw takes one. The two names left from the short pool do
    // not stay: the checks below find catalogue names only, without repeats.
    EXPECT_EQ(gc.lstName.size(), 19u) << "two or fewer: the pool is refilled before the draw";
    std::set<std::string> all;
    for (int i = 1; i <= kAiNameCount; ++i) all.insert(RaceText("name" + std::to_string(i)));
    EXPECT_TRUE(all.contains(second)) << second;
    for (const std::string& n : gc.lstName) EXPECT_TRUE(all.contains(n));
    EXPECT_EQ(std::set<std::string>(gc.lstName.begin(), gc.lstName.end()).size(), 19u);
}

TEST_F(WheelsTest, AFreshPoolGivesTheThreeOpponentsDifferentNamesAndSurvivesRebuilds) {
    GameControl& gc = Race();
    const std::vector<WheelAi*> ais = Ais(gc);
    ASSERT_EQ(ais.size(), 3u);
    std::set<std::string> names;
    for (WheelAi* ai : ais) names.insert(ai->names);
    EXPECT_EQ(names.size(), 3u);
    // Three opponents took a name each from the pool of 20. The rebuild takes three more from the
    // same pool, 17 - 3 = 14.
    EXPECT_EQ(gc.lstName.size(), 17u);
    gc.GameClose();
    EXPECT_EQ(gc.lstName.size(), 14u) << "the pool is a field of the controller, kept across rebuilds";
}

TEST_F(WheelsTest, OpponentSkinsComeFromTheWholeCatalogueAndOnlyFromIt) {
    GameControl& gc = Race();  // the player owns skin 0 only
    std::set<std::string> seen;
    // Forty races give 120 draws, plenty for three skins to turn up. Comparing whole sets fails
    // both on a skin never drawn and on one outside the catalogue.
    for (int run = 0; run < 40; ++run) {
        for (WheelAi* ai : Ais(gc)) seen.insert(SkinOf(ai));
        gc.GameClose();
    }
    EXPECT_EQ(seen, (std::set<std::string>{"skin0", "skin1", "skin2"}));
}

TEST_F(WheelsTest, OpponentPathFilesAreNumberedOneToFortyNine) {
    GameControl& gc = Race();
    std::set<int> files;
    // The 150 races make 450 draws over 49 files, about nine per file if the draw is even, so both
    // ends of the range should appear. The range is checked on every draw, the two ends after the
    // loop.
    for (int run = 0; run < 150; ++run) {
        for (WheelAi* ai : Ais(gc)) {
            const int n = static_cast<int>(ai->_aiData.passTime);  // each file's passTime is its number
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 49);
            files.insert(n);
        }
        gc.GameClose();
    }
    EXPECT_TRUE(files.contains(1));
    EXPECT_TRUE(files.contains(49));
}

TEST_F(WheelsTest, AMissingOrBrokenPathFileIsLoggedAndThatOpponentPlaysAnEmptyPath) {
    // All 49 files are spoiled, even numbers removed and odd ones given a text posZ, so whichever
    // files are drawn, the three opponents meet one of the two failures.
    for (int i = 1; i <= 49; ++i) {
        if (i % 2 == 0) {
            Remove(fmt::format("LevelData/Ai/{}_1.json", i));
        } else {
            Write(fmt::format("LevelData/Ai/{}_1.json", i), R"({"lstAllStep": [{"posZ": "far", "scaleType": 0}]})");
        }
    }
    // The capture has to start before the race is built, as the path files are read during the
    // build.
    LogCapture log;
    GameControl& gc = Race();
    for (WheelAi* ai : Ais(gc)) {
        EXPECT_TRUE(ai->_aiData.lstAllStep.empty());
        EXPECT_EQ(ai->_aiData.passTime, 0.0f);
    }
    int missing = 0, broken = 0;
    for (const auto& e : log.entries()) {
        if (e.level != LogLevel::Error) continue;
        if (e.text.find("does not load; that AI plays an empty path") != std::string::npos) ++missing;
        if (e.text.find("lstAllStep[0].posZ") != std::string::npos &&
            e.text.find("that AI plays an empty path") != std::string::npos) {
            ++broken;
        }
    }
    // Only the sum is fixed. How many files are missing and how many are broken depends on the
    // numbers drawn.
    EXPECT_EQ(missing + broken, 3) << "one line per opponent, naming the file";
}

TEST_F(WheelsTest, ChoosingTheSkinInUseKeepsTheWheel) {
    GameControl& gc = Race();
    // The Ref turns false once its object is destroyed, so it shows a replaced wheel where a plain
    // pointer would dangle.
    const engine::Ref<engine::GameObject> wheel(&gc._lstAllGamePlayer[0]->gameObject());
    Message::Send(MsgType::VESKOR_TOOL_CHANGE, 0);
    Step();
    EXPECT_TRUE(wheel) << "no rebuild";
    EXPECT_EQ(&gc._lstAllGamePlayer[0]->gameObject(), wheel.get());
}

TEST_F(WheelsTest, AnotherSkinReplacesThePlayersWheelOnLaneZeroKeepingItsNameTag) {
    GameControl& gc = Race();
    const engine::Ref<engine::GameObject> old(&gc._lstAllGamePlayer[0]->gameObject());
    const glm::vec3 distance = gc._cameraToWheelDis;
    WheelControl* ai1 = gc._lstAllGamePlayer[1];
    Message::Send(MsgType::VESKOR_TOOL_CHANGE, 2);
    Step();
    EXPECT_FALSE(old);
    WheelControl* now = gc._lstAllGamePlayer[0];
    ASSERT_NE(dynamic_cast<WheelPlayer*>(now), nullptr);
    // The controller holds the player's wheel twice, in _wheel and in slot 0 of the list. A swap
    // must update both, or later speed upgrades would go to the destroyed wheel.
    EXPECT_EQ(gc._wheel, now);
    EXPECT_EQ(gc._useToolType, 2);
    EXPECT_EQ(SkinOf(now), "skin2");
    EXPECT_EQ(now->gameObject().name(), "wheel0");
    EXPECT_TRUE(OffLayer(now->transform(), 9).empty()) << "the replacement rides lane 0's layer with its colliders";
    EXPECT_EQ(now->_rankingName.get(), gc._lstAllRanKingName[0].get());
    EXPECT_EQ(now->gameObject().GetComponents<WheelControl>().size(), 1u);
    EXPECT_FLOAT_EQ(now->minScale.x, 0.32f);
    EXPECT_EQ(gc._cameraToWheelDis, distance) << "not taken again";
    EXPECT_EQ(gc._lstAllGamePlayer[1], ai1) << "the opponents stay";
    EXPECT_EQ(gc._lstAllGamePlayer.size(), 4u);
}

TEST_F(WheelsTest, ASkinWhoseWheelDoesNotLoadKeepsTheCurrentWheel) {
    GameControl& gc = Race();
    const engine::Ref<engine::GameObject> wheel(&gc._lstAllGamePlayer[0]->gameObject());
    LogCapture log;
    // The load fails before anything is swapped: the old wheel lives on and the skin number in use
    // stays 0.
    Message::Send(MsgType::VESKOR_TOOL_CHANGE, 7);
    Step();
    EXPECT_TRUE(wheel);
    EXPECT_EQ(gc._useToolType, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "GameControl: skin 7: wheel \"Prefabs/Wheel7\" does not load; the wheel is kept"));
}

TEST_F(WheelsTest, SpeedUpgradesReachThePlayersWheel) {
    GameControl& gc = Race();
    engine::Prefs::SetInt(RacingWheelModel::kAddSpeedLevelKey, 3);
    engine::Prefs::SetInt(RacingWheelModel::kMaxSpeedLevelKey, 4);
    gc.AddWheelSpeed();
    // Level 3 adds 10% of the base speed per level: 35 + 10.5 = 45.5. The top speed grows by 1 per
    // level instead, 30 + 4 = 34.
    EXPECT_FLOAT_EQ(gc._wheel->_initSpeed, 35.0f + 35.0f * 0.1f * 3);
    gc.MaxWheelSpeed();
    EXPECT_FLOAT_EQ(gc._wheel->_speedUp, 30.0f + 4);
    // Both levels go back to 0 so that a call that updated only one of the two speeds would leave
    // 45.5 or 34 behind.
    engine::Prefs::SetInt(RacingWheelModel::kAddSpeedLevelKey, 0);
    engine::Prefs::SetInt(RacingWheelModel::kMaxSpeedLevelKey, 0);
    gc.EditorUpdateWheelSpeed();
    EXPECT_FLOAT_EQ(gc._wheel->_initSpeed, 35.0f);
    EXPECT_FLOAT_EQ(gc._wheel->_speedUp, 30.0f);
}

TEST_F(WheelsTest, TheStartSignalStartsEveryWheelAndResetsThePickupCount) {
    GameControl& gc = Race();
    // A count other than 0 makes the reset visible, and the steps after it move the clock on, so
    // the start time cannot match by being left at 0.
    gc.aerateGet = 3;
    Step(5);
    Message::Send(MsgType::RACING_WHEEL_GAME_START, 2);
    EXPECT_EQ(gc.aerateGet, 0);
    EXPECT_FLOAT_EQ(gc.raceStartTime, engine::Time::time());
    for (WheelControl* w : gc._lstAllGamePlayer) {
        EXPECT_FALSE(w->onAcc);
        EXPECT_FALSE(w->onEndPos);
    }
}

TEST_F(WheelsTest, OnlyTheFirstStartSignalOfASetOfWheelsCounts) {
    GameControl& gc = Race();
    Message::Send(MsgType::RACING_WHEEL_GAME_START, 2);
    const float started = gc.raceStartTime;
    Step(5);
    // The count is changed after the first start, so a second signal that was accepted would show
    // as 0 here and as a later start time.
    gc.aerateGet = 2;
    Message::Send(MsgType::RACING_WHEEL_GAME_START, 0);  // a second one: a tap and a script's start
    EXPECT_EQ(gc.aerateGet, 2) << "the race under way keeps its pickups";
    EXPECT_FLOAT_EQ(gc.raceStartTime, started);

    gc.GameClose();  // a replay brings new wheels, which wait for their own start
    Step(2);
    Message::Send(MsgType::RACING_WHEEL_GAME_START, 1);
    EXPECT_EQ(gc.aerateGet, 0);
    EXPECT_FLOAT_EQ(gc.raceStartTime, engine::Time::time());
    for (WheelControl* w : gc._lstAllGamePlayer) EXPECT_FALSE(w->onAcc);
}

TEST_F(WheelsTest, TheSameSeedDrawsTheSameOpponents) {
    engine::Random::InitState(11);
    const std::vector<std::string> first = Draws(Race());
    ASSERT_EQ(first.size(), 3u);

    // The second race must begin from the same state as the first. A name pool already short of
    // three names would give other names for the same seed.
    engine.Reset();
    ResetGameState();
    // The first race has used up random numbers, so the generator is set back to the same seed
    // before the second build.
    engine::Random::InitState(11);
    EXPECT_EQ(Draws(Race()), first);
}

}  // namespace
}  // namespace game::test
