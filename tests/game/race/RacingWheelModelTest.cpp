// The level and speed model: every tuning key reaches its field, missing keys read as 0,
// the speed and end-speed formulas, the asset-level loop, the shared assets, and the
// refusal of missing or malformed configuration and level files with the exact message.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/framework/CharModel.h"
#include "game/framework/LevelLoop.h"
#include "game/GameState.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/RacingWheelModel.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

// A complete tuning file whose values are all different, so a key copied into the wrong
// field shows.
constexpr const char* kTuning = R"({
  "initSpeed": 40, "addInitSpeed": 5, "maxSpeed": 21, "addMaxSpeedM": 0.5,
  "initOffLineCoin": 61, "addOffLineCoin": 22, "biggerSpeed": 11, "wheelMass": 3.5,
  "wheelDrag": 0.45, "narrowSpeed": 2.5, "jumpSpeedAmplify": 19, "jumpSpeedNarrow": 7,
  "wheelRotate": 4.5, "GoldAddSpeed": [100, 150, 200], "GoldAddMaxSpeed": [110, 160],
  "offLineCoin": [120], "GoldSkinGet": 500, "GoldShowAd": 101, "addSpeedLevel": 30,
  "maxSpeedLevet": 29, "maxOffLineLevel": 28, "gameStartPower": [3, 2, 1],
  "gameStartWheelEffTime": [1.0, 0.7, 0.4], "scaleSpeed": 2.25, "gravity": -10.5,
  "aiDisFor": 18, "aiSlowDown": 15, "aiReduceUpperLimit": 12, "aiCheckPosTimes": 4,
  "endMaxForce": [6, 12], "endMaxSpeed": [1.6, 2.6], "endTime": [1.2, 2.0]
})";
// A loop range unlike 1..n, so that a mix-up of min and max, or a cycle that restarts at level 1,
// shows in the asset-level test.
constexpr const char* kLevelLoop = R"({"min": 6, "max": 50})";
// Two bands that join without a gap, 1 to 5 and 6 to 9999, as the loader demands. The first has a
// negative range, so a lost sign shows.
constexpr const char* kAiLevels = R"([
  {"levelMin": 1, "levelMax": 5, "rangeMin": -3, "rangeMax": 0},
  {"levelMin": 6, "levelMax": 9999, "rangeMin": 1, "rangeMax": 4}
])";

// A 1x1 red PNG.
constexpr unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
    0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9,
    0xfe, 0x92, 0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A data folder of this test's own with the three configuration files; each test edits
// what it needs before the first RacingWheelModel::inst().
class RacingWheelModelTest : public ::testing::Test {
protected:
    // Builds the folder, then points the resources at it and clears the stored settings and the
    // game state. The model reads its files when it is created, so this must all be done before a
    // test first asks for it.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run at the same time in separate
        // processes out of each other's folders.
        dir_ = fs::temp_directory_path() / ("roll-model-" + std::to_string(::getpid()) + "-" + info->name());
        // Clears what an aborted run with the same process id may have left, since a stray file
        // could turn a missing-file case into a passing load.
        fs::remove_all(dir_);
        Write("cfg/RacingWheelModelData.json", kTuning);
        Write("bundle/levelLoop.json", kLevelLoop);
        Write("cfg/aiLevelData.json", kAiLevels);
        engine::Resources::SetRoot(dir_);
        Prefs::DeleteAll();
        ResetGameState();
    }
    // Drops the model and the stored settings before the folder goes, and clears the resource
    // cache so the next test cannot be served files from this one.
    void TearDown() override {
        ResetGameState();
        Prefs::DeleteAll();
        engine::Resources::ClearCache();
        fs::remove_all(dir_);
    }

    // Creates the parent folders and writes the bytes unchanged. The stream is a temporary, so the
    // file is flushed and closed at the end of that statement. Clearing the cache afterwards makes
    // the next load read the new text instead of the old one.
    void Write(const std::string& relative, std::string_view text) {
        const fs::path file = dir_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        engine::Resources::ClearCache();
    }
    void WritePng(const std::string& relative) {
        // The length is passed explicitly because the image holds zero bytes. A view built from
        // the pointer alone would stop at the first one.
        Write(relative, std::string_view(reinterpret_cast<const char*>(kPng), sizeof(kPng)));
    }
    // Clears the cache as Write() does, or a file loaded earlier could still be found after its
    // removal. Removing a file that is not there is no error.
    void Remove(const std::string& relative) {
        fs::remove(dir_ / relative);
        engine::Resources::ClearCache();
    }
    // The model as a fresh process would create it from the folder as it is now.
    static RacingWheelModel& Fresh() {
        // The files are read on creation only, so a test that edits a configuration file has to
        // come through here to see the change. Use the returned reference, not one taken before
        // the call.
        RacingWheelModel::ResetInstance();
        return RacingWheelModel::inst();
    }

    fs::path dir_;
};

TEST_F(RacingWheelModelTest, EveryKeyOfTheTuningFileReachesItsField) {
    // The capture starts before Fresh(), because loading happens inside that call and its messages
    // would be missed otherwise.
    LogCapture log;
    RacingWheelModel& m = Fresh();
    // Fatal, with the load error in the output: after a refused load the field checks below would
    // only add noise.
    ASSERT_TRUE(m.loaded()) << m.loadError();
    EXPECT_EQ(m.loadError(), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    EXPECT_FLOAT_EQ(m.initSpeed, 40);
    EXPECT_FLOAT_EQ(m.addInitSpeed, 5);
    EXPECT_FLOAT_EQ(m.maxSpeed, 21);
    EXPECT_FLOAT_EQ(m.addMaxSpeedM, 0.5f);
    EXPECT_FLOAT_EQ(m.initOffLineCoin, 61);
    EXPECT_FLOAT_EQ(m.addOffLineCoin, 22);
    EXPECT_FLOAT_EQ(m.biggerSpeed, 11);
    EXPECT_FLOAT_EQ(m.wheelMass, 3.5f);
    EXPECT_FLOAT_EQ(m.wheelDrag, 0.45f);
    EXPECT_FLOAT_EQ(m.narrowSpeed, 2.5f);
    EXPECT_FLOAT_EQ(m.jumpSpeedAmplify, 19);
    EXPECT_FLOAT_EQ(m.jumpSpeedNarrow, 7);
    EXPECT_FLOAT_EQ(m.wheelRotate, 4.5f);
    // The three price lists have lengths 3, 2 and 1, so lists swapped between fields would differ
    // in size as well as in values.
    EXPECT_EQ(m.ADD_SPEED_COIN, (std::vector<int>{100, 150, 200}));
    EXPECT_EQ(m.ADD_MAX_SPEED_COIN, (std::vector<int>{110, 160}));
    EXPECT_EQ(m.offLineCoin, (std::vector<int>{120}));
    EXPECT_EQ(m.SKIN_GET, 500);
    EXPECT_EQ(m.SHOW_AD_COIN, 101);
    EXPECT_EQ(m.addSpeedLevel, 30);
    EXPECT_EQ(m.maxSpeedLevel, 29);  // from "maxSpeedLevet"
    EXPECT_EQ(m.maxOffLineLevel, 28);
    EXPECT_EQ(m.gameStartPower, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(m.gameStartWheelEffTime, (std::vector<float>{1.0f, 0.7f, 0.4f}));
    EXPECT_FLOAT_EQ(m.scaleSpeed, 2.25f);
    EXPECT_FLOAT_EQ(m.gravity, -10.5f);
    EXPECT_FLOAT_EQ(m.aiDisFor, 18);
    EXPECT_FLOAT_EQ(m.aiSlowDown, 15);
    EXPECT_FLOAT_EQ(m.aiReduceUpperLimit, 12);
    EXPECT_FLOAT_EQ(m.initAiReduceUpperLimit, 12);  // the one key sets both
    EXPECT_FLOAT_EQ(m.aiCheckPosTimes, 4);
    EXPECT_EQ(m.endMaxForce, (std::vector<float>{6, 12}));
    EXPECT_EQ(m.endMaxSpeed, (std::vector<float>{1.6f, 2.6f}));
    EXPECT_EQ(m.endTime, (std::vector<float>{1.2f, 2.0f}));

    EXPECT_EQ(m.levelLoopMin, 6);
    EXPECT_EQ(m.levelLoopMax, 50);
    // The size is a fatal check because the rows are indexed next. They are compared by position,
    // since the bands must stay in file order.
    ASSERT_EQ(m.aiLevelData.size(), 2u);  // file order
    EXPECT_EQ(m.aiLevelData[0].levelMax, 5);
    EXPECT_EQ(m.aiLevelData[0].rangeMin, -3);
    EXPECT_EQ(m.aiLevelData[1].levelMin, 6);
    EXPECT_EQ(m.aiLevelData[1].levelMax, 9999);
    EXPECT_EQ(m.aiLevelData[1].rangeMax, 4);

    // Not from the files: the lane layout and the run-time state start as built in.
    EXPECT_FLOAT_EQ(m.runWsyNum, 4);
    EXPECT_FLOAT_EQ(m.runWayInterval, 1.4f);
    EXPECT_EQ(m.gameState, WheelGameState::NONE);
    EXPECT_FALSE(m.onVideoNextLevel);
}

// A missing tuning key is a warning and reads as 0, or as an empty list, and the model still
// counts as loaded. The level loop file follows a different rule and keeps its default, as the end
// of the test shows.
TEST_F(RacingWheelModelTest, AKeyLeftOutReadsAsZeroNotAsTheBuiltInDefault) {
    // With a single key given, each other field shows what a missing key does. The file's maxSpeed
    // of 20 proves that the file itself was read.
    Write("cfg/RacingWheelModelData.json", R"({"maxSpeed": 20})");
    Write("bundle/levelLoop.json", R"({"max": 40})");
    LogCapture log;
    RacingWheelModel& m = Fresh();
    ASSERT_TRUE(m.loaded()) << m.loadError();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "data/cfg/RacingWheelModelData.json: initSpeed: missing, reads as 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "data/cfg/RacingWheelModelData.json: maxSpeedLevet: missing, reads as 0"));
    // A key that is present must not be warned about. This also guards against a check that warns
    // for every key.
    EXPECT_FALSE(log.Contains(LogLevel::Warn, "data/cfg/RacingWheelModelData.json: maxSpeed: missing, reads as 0"));
    EXPECT_FLOAT_EQ(m.maxSpeed, 20);
    EXPECT_FLOAT_EQ(m.initSpeed, 0);     // built in 35
    EXPECT_FLOAT_EQ(m.wheelMass, 0);     // built in 3
    EXPECT_FLOAT_EQ(m.addMaxSpeedM, 0);  // built in 10
    EXPECT_FLOAT_EQ(m.aiDisFor, 0);      // built in 20
    EXPECT_FLOAT_EQ(m.aiReduceUpperLimit, 0);
    EXPECT_FLOAT_EQ(m.initAiReduceUpperLimit, 0);
    EXPECT_TRUE(m.gameStartPower.empty());
    EXPECT_TRUE(m.endTime.empty());
    // Lists left out give zero factors, never a read past the end.
    EXPECT_EQ(m.GetEndSpeed(3, 1), (std::vector<float>{0, 0, 0}));
    // The level loop keeps its own rule: a member left out keeps the default.
    EXPECT_EQ(m.levelLoopMin, 6);
    // Only max was given, 40 in place of the usual 50, so this value comes from the file while min
    // stays at its default of 6.
    EXPECT_EQ(m.levelLoopMax, 40);
}

// An argument of 0 or more is the level itself, even when another one is stored: argument 0 with 7
// stored gives 35 and 100. Any negative argument, -5 as well as -1, means the stored level, which
// counts as 0 when nothing was stored.
TEST_F(RacingWheelModelTest, SpeedFormulasUseTheGivenLevelOrTheStoredOneWhenNegative) {
    // addInitSpeed is a percentage of initSpeed while addMaxSpeedM is added as it is, so level 3
    // gives 35 + 10.5 = 45.5 and 100 + 30 = 130. The top upgrade levels are left out and read as
    // 0, yet a stored 30 counts in full: the formulas cap at kMaxUpgradeLevel, not at the tuned
    // top level.
    Write("cfg/RacingWheelModelData.json",
          R"({"initSpeed": 35, "addInitSpeed": 10, "maxSpeed": 100, "addMaxSpeedM": 10})");
    struct Case {
        int argument;
        std::optional<int> stored;  // stored upgrade level, none = never stored
        float initSpeed;            // GetInitSpeed: 35 + 35 x 10% x L
        float speedUp;              // GetSpeedUp: 100 + 10 x L
    };
    // With level 30 stored, the results are 35 + 3.5 x 30 = 140 and 100 + 10 x 30 = 400.
    const Case cases[] = {
        {0, std::nullopt, 35, 100},  {3, std::nullopt, 45.5f, 130}, {0, 7, 35, 100},
        {-1, std::nullopt, 35, 100}, {-5, 2, 42, 120},              {-1, 30, 140, 400},
        // a damaged store: below zero reads as 0, past the highest upgrade level a tuning
        // file may give reads as that level
        {-1, -4, 35, 100}, {-1, std::numeric_limits<int>::max(), 35 + 3.5f * RacingWheelModel::kMaxUpgradeLevel,
                            100 + 10.0f * RacingWheelModel::kMaxUpgradeLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "argument " << c.argument << " stored "
                                        << (c.stored ? std::to_string(*c.stored) : "none"));
        // Without this, a case with nothing stored would read the level left by the case before
        // it.
        Prefs::DeleteAll();
        if (c.stored) {
            // Both keys get the same level, so one stored column serves both formulas.
            Prefs::SetInt(RacingWheelModel::kAddSpeedLevelKey, *c.stored);
            Prefs::SetInt(RacingWheelModel::kMaxSpeedLevelKey, *c.stored);
        }
        RacingWheelModel& m = Fresh();
        EXPECT_FLOAT_EQ(m.GetInitSpeed(c.argument), c.initSpeed);
        EXPECT_FLOAT_EQ(m.GetSpeedUp(c.argument), c.speedUp);
    }
}

TEST_F(RacingWheelModelTest, EndSpeedMovesFromTheNoPickupRowToTheAllPickupRow) {
    // A = GetInitSpeed(stored 2) = 40 x 1.1 = 44; M = GetSpeedUp(stored 4) = 21 + 0.5 x 4 = 23.
    Prefs::SetInt(RacingWheelModel::kAddSpeedLevelKey, 2);
    // The two upgrade levels differ, 2 and 4, so a formula that read the wrong key would miss the
    // expected values.
    Prefs::SetInt(RacingWheelModel::kMaxSpeedLevelKey, 4);
    RacingWheelModel& m = Fresh();
    // Written as numbers instead of calls to the model, so a wrong speed formula cannot cancel
    // itself out in the expected results.
    const float a = 44.0f;
    const float s = 23.0f;
    struct Case {
        // max is the number of pickups on the level and num the number collected. Their quotient
        // says how far the result lies between the two rows.
        int max, num;
        float force, speed, time;
    };
    // Each value is row 0 plus num / max of the way to row 1. For 1 of 4 the force is (6 + 0.25 x
    // 6) x 44 = 330, the speed (1.6 + 0.25 x 1) x 23 = 42.55 and the time 1.2 + 0.25 x 0.8 = 1.4.
    // The time is not multiplied by any speed. A max of 0 or less would make the division
    // meaningless and counts as everything collected.
    const Case cases[] = {
        {4, 0, 6 * a, 1.6f * s, 1.2f},                        // nothing collected: the [0] row
        {4, 4, 12 * a, 2.6f * s, 2.0f},                       // all collected: the [1] row
        {4, 1, 7.5f * a, 1.85f * s, 1.4f},                    // a quarter of the way
        {3, 2, 10 * a, (1.6f + 2.0f / 3.0f) * s, 1.2f + 1.6f / 3.0f},
        {7, 7, 12 * a, 2.6f * s, 2.0f},                       // exact, whatever max divides into
        {0, 0, 12 * a, 2.6f * s, 2.0f},                       // no pickups on the level: the [1] row
        {-1, 0, 12 * a, 2.6f * s, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.max << " num " << c.num);
        const std::vector<float> r = m.GetEndSpeed(c.max, c.num);
        // The result holds force, speed and time in this order. The size is checked first because
        // an index past the end of a vector is undefined behaviour.
        ASSERT_EQ(r.size(), 3u);
        EXPECT_FLOAT_EQ(r[0], c.force);
        EXPECT_FLOAT_EQ(r[1], c.speed);
        EXPECT_FLOAT_EQ(r[2], c.time);
    }
    // All collected gives the [1] products bit for bit, with no rounding from the division.
    const std::vector<float> all = m.GetEndSpeed(7, 7);
    // EXPECT_EQ compares exactly here, where EXPECT_FLOAT_EQ above allows a few units in the last
    // place.
    EXPECT_EQ(all[0], m.endMaxForce[1] * m.GetInitSpeed(-1));
    EXPECT_EQ(all[1], m.endMaxSpeed[1] * m.GetSpeedUp(-1));
    EXPECT_EQ(all[2], m.endTime[1]);
}

TEST_F(RacingWheelModelTest, AssetLevelLoopsThroughTheConfiguredRange) {
    RacingWheelModel& m = Fresh();
    ASSERT_TRUE(m.loaded());
    // The loop is taken from the loaded model, so this test also covers the way from the file to
    // the function.
    const LevelLoop loop{m.levelLoopMin, m.levelLoopMax};
    // Up to max, a level is its own asset level. Beyond it the values repeat every 50 - 6 + 1 = 45
    // levels and fit (level - 50) % 45 + 5. Level 51 gives 1 + 5 = 6, level 94 gives 44 + 5 = 49,
    // and level 95 gives 0 + 5 = 5. The repeated stretch therefore runs from min - 1 to max - 1,
    // and level 50 itself does not come back.
    const std::pair<int, int> cases[] = {{1, 1},   {50, 50}, {51, 6},  {94, 49},
                                         {95, 5},  {96, 6},  {139, 49}, {140, 5}};
    for (const auto& [level, asset] : cases) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        EXPECT_EQ(AssetLevelFor(level, loop), asset);
        // The profile reads the same file and agrees with the model.
        Prefs::SetInt(CharModel::kLevelKey, level);
        // The stored level changes on each pass while the profile is not reset, so this also shows
        // that the profile follows the stored value.
        EXPECT_EQ(CharModel::inst().GetAssetLevel(), asset);
    }
}

// A level file is taken whole or not at all. One bad entry or one unknown key gives an empty list,
// even when the other entries are valid, so a track is never built from part of a file.
TEST_F(RacingWheelModelTest, LevelFileGivesItsPieceListOrNothingWithTheProblemNamed) {
    struct Case {
        const char* name;
        std::optional<std::string> text;  // none = no file
        // What GetLevelJson() must return. It is empty in each case that expects an error, so
        // callers can take an empty list as a refusal.
        std::vector<int> pieces;
        const char* error;  // exact error line, or nullptr for none
    };
    // The entry errors carry the index of the bad entry, counted from 0: in [0, 4, -1, 1] it is
    // allAi[2]. The last case has a valid allAi next to a misspelled key and is refused for that
    // key alone.
    const Case cases[] = {
        {"pieces in track order", R"({"allAi": [0, 12, 3, 1]})", {0, 12, 3, 1}, nullptr},
        {"missing file", std::nullopt, {}, "data/LevelData/level/7.json: file not found"},
        {"not JSON", R"({"allAi": [0, 1)", {}, "data/LevelData/level/7.json: not valid JSON"},
        {"not an object", "[0, 1]", {}, "data/LevelData/level/7.json: expects an object, got a list of 2"},
        {"negative entry", R"({"allAi": [0, 4, -1, 1]})", {},
         "data/LevelData/level/7.json: allAi[2]: expects a non-negative integer, got number -1"},
        {"text entry", R"({"allAi": [0, "4", 1]})", {},
         "data/LevelData/level/7.json: allAi[1]: expects a non-negative integer, got string \"4\""},
        {"fraction", R"({"allAi": [0, 1.5]})", {},
         "data/LevelData/level/7.json: allAi[1]: expects a non-negative integer, got number 1.5"},
        {"not a list", R"({"allAi": 3})", {},
         "data/LevelData/level/7.json: allAi: expects a list of non-negative integers, got number 3"},
        {"no list", R"({})", {},
         "data/LevelData/level/7.json: allAi: missing: a level needs its list of piece indices"},
        {"empty list", R"({"allAi": []})", {},
         "data/LevelData/level/7.json: allAi: empty: a level needs at least one piece"},
        {"typo", R"({"allAi": [0, 1], "alAi": [2]})", {}, "data/LevelData/level/7.json: alAi: unknown key"},
    };
    // One model serves all the cases. Level files are read when asked for, so only the resource
    // cache has to be cleared between cases, which Write() and Remove() do.
    RacingWheelModel& m = Fresh();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) {
            Write("LevelData/level/7.json", *c.text);
        } else {
            // The case before this one wrote the same file, so it must be deleted for the load to
            // find nothing.
            Remove("LevelData/level/7.json");
        }
        // A new capture for each case, so an error from an earlier case cannot satisfy this one or
        // spoil its count of 0.
        LogCapture log;
        EXPECT_EQ(m.GetLevelJson(7), c.pieces);
        if (c.error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        } else {
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        }
        EXPECT_TRUE(m.loaded());  // a bad level refuses that level only
    }
}

// One broken configuration file and the exact line that names it.
struct BadFile {
    const char* file;                 // relative to the data folder
    std::optional<std::string> text;  // none = the file is missing
    // The full expected line. It must equal loadError() and also appear in the log as an error.
    const char* error;
};

// Adds nothing to the fixture. The separate name puts the refusal cases in a test suite of their
// own.
class RacingWheelModelBadFileTest : public RacingWheelModelTest {};

TEST_F(RacingWheelModelBadFileTest, MissingOrMalformedConfigurationIsRefusedNamingFileAndKey) {
    // The three files are named here because the loop rewrites them all before each case,
    // whichever one the case then breaks.
    const std::string tuning = "cfg/RacingWheelModelData.json";
    const std::string loop = "bundle/levelLoop.json";
    const std::string ai = "cfg/aiLevelData.json";
    // Each text holds exactly one mistake, as the loop below demands exactly one error line. A
    // tuning text can be a single key because keys left out only warn. The number cases differ in
    // kind: 1e999 does not fit a double and fails as JSON, 1e300 fits a double but not a float,
    // and 3000000000 is not negative but lies above the largest 32-bit int.
    const BadFile cases[] = {
        {"cfg/RacingWheelModelData.json", std::nullopt, "data/cfg/RacingWheelModelData.json: file not found"},
        {"cfg/RacingWheelModelData.json", R"({"initSpeed": 35,})",
         "data/cfg/RacingWheelModelData.json: not valid JSON"},
        {"cfg/RacingWheelModelData.json", "[35, 20]",
         "data/cfg/RacingWheelModelData.json: expects an object, got a list of 2"},
        {"cfg/RacingWheelModelData.json", R"({"initSpeed": "fast"})",
         "data/cfg/RacingWheelModelData.json: initSpeed: expects a number, got string \"fast\""},
        {"cfg/RacingWheelModelData.json", R"({"gravity": true})",
         "data/cfg/RacingWheelModelData.json: gravity: expects a number, got boolean true"},
        {"cfg/RacingWheelModelData.json", R"({"GoldSkinGet": 2.5})",
         "data/cfg/RacingWheelModelData.json: GoldSkinGet: expects an integer of at least 0, got number 2.5"},
        // Coins are never negative, and a price list written in the file is never empty.
        {"cfg/RacingWheelModelData.json", R"({"GoldShowAd": -100})",
         "data/cfg/RacingWheelModelData.json: GoldShowAd: expects an integer of at least 0, got number -100"},
        {"cfg/RacingWheelModelData.json", R"({"GoldAddMaxSpeed": [100, -5]})",
         "data/cfg/RacingWheelModelData.json: GoldAddMaxSpeed[1]: expects a non-negative integer, got number -5"},
        {"cfg/RacingWheelModelData.json", R"({"offLineCoin": []})",
         "data/cfg/RacingWheelModelData.json: offLineCoin: empty: a price list needs the price of the first upgrade "
         "at least"},
        {"cfg/RacingWheelModelData.json", R"({"addSpeedLevel": 2147483647})",
         "data/cfg/RacingWheelModelData.json: addSpeedLevel: expects an integer from 0 to 1000, got number "
         "2147483647"},
        // A number too large for a double is the file's error, not the game's end.
        {"cfg/RacingWheelModelData.json", R"({"initSpeed": 1e999})",
         "data/cfg/RacingWheelModelData.json: not valid JSON"},
        {"cfg/RacingWheelModelData.json", R"({"initSpeed": 1e300})",
         "data/cfg/RacingWheelModelData.json: initSpeed: expects a number, got number 1e+300 (out of range)"},
        {"cfg/RacingWheelModelData.json", R"({"initSped": 35})",
         "data/cfg/RacingWheelModelData.json: initSped: unknown key"},
        // The file's own spelling is "maxSpeedLevet"; the field's name is a typo there.
        {"cfg/RacingWheelModelData.json", R"({"maxSpeedLevel": 30})",
         "data/cfg/RacingWheelModelData.json: maxSpeedLevel: unknown key"},
        {"cfg/RacingWheelModelData.json", R"({"endTime": [1.2, 2.0, 3.0]})",
         "data/cfg/RacingWheelModelData.json: endTime: expects a list of 2 numbers, got a list of 3"},
        {"cfg/RacingWheelModelData.json", R"({"endMaxForce": [6]})",
         "data/cfg/RacingWheelModelData.json: endMaxForce: expects a list of 2 numbers, got a list of 1"},
        {"cfg/RacingWheelModelData.json", R"({"endMaxSpeed": 2.6})",
         "data/cfg/RacingWheelModelData.json: endMaxSpeed: expects a list of 2 numbers, got number 2.6"},
        {"cfg/RacingWheelModelData.json", R"({"gameStartPower": [3, 2]})",
         "data/cfg/RacingWheelModelData.json: gameStartPower: expects a list of 3 integers, got a list of 2"},
        {"cfg/RacingWheelModelData.json", R"({"gameStartWheelEffTime": [1, 0.7, 0.4, 0.1]})",
         "data/cfg/RacingWheelModelData.json: gameStartWheelEffTime: expects a list of 3 numbers, got a list of 4"},
        {"cfg/RacingWheelModelData.json", R"({"gameStartPower": [3, 2.5, 1]})",
         "data/cfg/RacingWheelModelData.json: gameStartPower[1]: expects an integer, got number 2.5"},
        {"cfg/RacingWheelModelData.json", R"({"endTime": [1.2, "2"]})",
         "data/cfg/RacingWheelModelData.json: endTime[1]: expects a number, got string \"2\""},
        {"cfg/RacingWheelModelData.json", R"({"GoldAddSpeed": "100"})",
         "data/cfg/RacingWheelModelData.json: GoldAddSpeed: expects a list of non-negative integers, got string "
         "\"100\""},
        {"cfg/RacingWheelModelData.json", R"({"GoldAddSpeed": [100, 3000000000]})",
         "data/cfg/RacingWheelModelData.json: GoldAddSpeed[1]: expects a non-negative integer, got number 3000000000"},
        {"bundle/levelLoop.json", std::nullopt, "data/bundle/levelLoop.json: file not found"},
        {"bundle/levelLoop.json", "[6, 50]",
         "data/bundle/levelLoop.json: expects an object {\"min\": int, \"max\": int}, got a list of 2"},
        {"bundle/levelLoop.json", R"({"min": "six", "max": 50})",
         "data/bundle/levelLoop.json: min: expects an integer, got string \"six\""},
        {"bundle/levelLoop.json", R"({"min": 20, "max": 10})",
         "data/bundle/levelLoop.json: need 2 <= min <= max, got 20..10"},
        // Past max the cycle reaches min - 1, which would be level 0.
        {"bundle/levelLoop.json", R"({"min": 1, "max": 1})",
         "data/bundle/levelLoop.json: need 2 <= min <= max, got 1..1"},
        {"bundle/levelLoop.json", R"({"min": 6, "max": 2147483647})",
         "data/bundle/levelLoop.json: max: expects at most 1000 levels, got 2147483647"},
        {"bundle/levelLoop.json", R"({"min": 6, "max": 1e999})", "data/bundle/levelLoop.json: not valid JSON"},
        {"bundle/levelLoop.json", R"({"min": 6, "max": 50, "loop": true})",
         "data/bundle/levelLoop.json: loop: unknown key"},
        {"cfg/aiLevelData.json", std::nullopt, "data/cfg/aiLevelData.json: file not found"},
        {"cfg/aiLevelData.json", R"({"levelMin": 1})", "data/cfg/aiLevelData.json: expects a list, got an object"},
        {"cfg/aiLevelData.json", "[3]", "data/cfg/aiLevelData.json: [0]: expects an object, got number 3"},
        {"cfg/aiLevelData.json",
         R"([{"levelMin": 1, "levelMax": 5, "rangeMin": 0, "rangeMax": 0},
             {"levelMin": 6, "levelMax": 9, "rangeMin": 0, "rangeMax": 0},
             {"levelMin": 10, "levelMax": "x", "rangeMin": 0, "rangeMax": 0}])",
         "data/cfg/aiLevelData.json: [2].levelMax: expects an integer of at least 1, got string \"x\""},
        {"cfg/aiLevelData.json", R"([{"levelMin": 1, "levelMax": 5, "rangeMin": 0, "rangeMax": 0, "lvlMax": 5}])",
         "data/cfg/aiLevelData.json: [0].lvlMax: unknown key"},
        {"cfg/aiLevelData.json", R"([{"levelMin": 1, "levelMax": 5, "rangeMin": 0}])",
         "data/cfg/aiLevelData.json: [0].rangeMax: missing"},
        {"cfg/aiLevelData.json", "[]", "data/cfg/aiLevelData.json: empty: the AI bands start at level 1"},
        {"cfg/aiLevelData.json", R"([{"levelMin": 5, "levelMax": 3, "rangeMin": 0, "rangeMax": 0}])",
         "data/cfg/aiLevelData.json: [0].levelMax: 3 is below levelMin 5: a band runs from levelMin up to levelMax"},
        {"cfg/aiLevelData.json", R"([{"levelMin": 2, "levelMax": 9, "rangeMin": 0, "rangeMax": 0}])",
         "data/cfg/aiLevelData.json: [0].levelMin: 2 where the bands go on at level 1 (in order, without gaps)"},
        {"cfg/aiLevelData.json",
         R"([{"levelMin": 1, "levelMax": 5, "rangeMin": 0, "rangeMax": 0},
             {"levelMin": 7, "levelMax": 9, "rangeMin": 0, "rangeMax": 0}])",
         "data/cfg/aiLevelData.json: [1].levelMin: 7 where the bands go on at level 6 (in order, without gaps)"},
        {"cfg/aiLevelData.json",
         R"([{"levelMin": 1, "levelMax": 2147483647, "rangeMin": 0, "rangeMax": 2147483647}])",
         "data/cfg/aiLevelData.json: [0].rangeMax: expects an integer from -1000 to 1000, got number 2147483647"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.error);
        // Puts all three good files back first, or the damage of the previous case would stay and
        // its error could be reported instead of this one.
        Write(tuning, kTuning);
        Write(loop, kLevelLoop);
        Write(ai, kAiLevels);
        if (c.text) {
            Write(c.file, *c.text);
        } else {
            Remove(c.file);
        }
        LogCapture log;
        // The configuration is read on creation, so each case needs a new model, made after the
        // capture has started.
        RacingWheelModel& m = Fresh();
        EXPECT_FALSE(m.loaded());
        EXPECT_EQ(m.loadError(), c.error);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
        // One problem, one line of the model's (the loader adds its own for text that is not JSON).
        std::size_t modelLines = 0;
        // The comparison is a bool and adds 1 for each match. Only lines that start with "data/"
        // count, which leaves out the loader's own message.
        for (const auto& e : log.entries()) modelLines += e.level == LogLevel::Error && e.text.starts_with("data/");
        EXPECT_EQ(modelLines, 1u);
    }
}

// Checking goes on after the first problem, within a file and on to the next one, so one run shows
// everything there is to correct. loadError() keeps only the first line.
TEST_F(RacingWheelModelTest, EveryProblemOfAFileIsListedAndTheFirstIsKept) {
    // Three independent mistakes in one file: an unknown key, a text in place of a number, and a
    // list one entry short.
    Write("cfg/RacingWheelModelData.json", R"({"initSped": 35, "maxSpeed": "x", "endTime": [1]})");
    Write("cfg/aiLevelData.json", R"([{"levelMin": 1, "levelMax": 5, "rangeMin": -3, "rangeMax": 0}, 7])");
    LogCapture log;
    RacingWheelModel& m = Fresh();
    EXPECT_FALSE(m.loaded());
    EXPECT_EQ(m.loadError(), "data/cfg/RacingWheelModelData.json: initSped: unknown key");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "data/cfg/RacingWheelModelData.json: maxSpeed: expects a number, got string \"x\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "data/cfg/RacingWheelModelData.json: endTime: expects a list of 2 numbers, got a list of 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "data/cfg/aiLevelData.json: [1]: expects an object, got number 7"));
    // Three errors from the tuning file and one from the AI bands. A fifth line would mean that a
    // problem was reported twice or that one caused another.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_TRUE(m.aiLevelData.empty()) << "a band list with a bad row is not half used";
}

TEST_F(RacingWheelModelTest, SharedAssetsLoadAndMissingOnesLeaveEmptyEntries) {
    // File i is the picture for rank i, so the four files fill the whole list and none of its
    // entries may be null.
    for (int i = 0; i < 4; ++i) WritePng("Texture/rankingNumber/" + std::to_string(i) + ".png");
    WritePng("Texture/rankingBG/0.png");
    WritePng("Texture/rankingBG/1.png");
    WritePng("Texture/rankingBG/3.png");  // lane 2's colour is missing
    // Only the first of the two road materials is written. The second stays null, which shows that
    // each is loaded on its own.
    Write("Materials/Materials/PlatformMaterial_3.json", R"({"color": [1, 0, 0, 1]})");
    // The content is not real audio. The test needs only a clip object with its path, so any text
    // will do.
    Write("Sound/bg.ogg", "not decoded by the core");

    LogCapture log;
    RacingWheelModel& m = Fresh();
    EXPECT_TRUE(m.loaded()) << "missing art does not stop the race";
    ASSERT_EQ(m.lstRankingSprite.size(), 4u);
    // The list keeps four entries with a null in place of the missing picture. Were the entry left
    // out, lane 3 would move to index 2 and be given the wrong colour. Code that uses these lists
    // has to check for null.
    ASSERT_EQ(m.lstRankingSpriteColor.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NE(m.lstRankingSprite[i], nullptr) << "rank " << i;
    EXPECT_NE(m.lstRankingSpriteColor[0], nullptr);
    EXPECT_EQ(m.lstRankingSpriteColor[2], nullptr);
    EXPECT_NE(m.lstRankingSpriteColor[3], nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "Failed to load resource   Texture/rankingBG/2"));

    ASSERT_NE(m.roads_3, nullptr);
    // Compares the pointers, not the contents: a private copy with the same colour would fail
    // here, because recolouring it would not change the roads.
    EXPECT_EQ(m.roads_3, engine::LoadSharedMaterial("Materials/Materials/PlatformMaterial_3"))
        << "the road material is the shared one every road piece draws with";
    EXPECT_EQ(m.roads_4, nullptr);
    ASSERT_NE(m.bgAudioClip, nullptr);
    // The clip is named by its resource path, without the file extension.
    EXPECT_EQ(m.bgAudioClip->path, "Sound/bg");
}

// Scene-side operations: the speed lines under the main camera and the road colours.
class RacingWheelModelSceneTest : public RacingWheelModelTest {
protected:
    // The base class prepares the folder and resets the game state first, and only then does the
    // engine start on that clean state.
    void SetUp() override {
        RacingWheelModelTest::SetUp();
        engine_.emplace();
    }
    // The reverse of SetUp(): the engine and its scene go first, while the game state and the data
    // folder still exist.
    void TearDown() override {
        engine_.reset();
        RacingWheelModelTest::TearDown();
    }
    // Optional so that the engine's lifetime follows SetUp() and TearDown(). A plain member would
    // be built before the folder exists and destroyed after it is gone.
    std::optional<engine::Engine> engine_;
};

TEST_F(RacingWheelModelSceneTest, SpeedLinesAreTheFirstTwoChildrenOfTheMainCamera) {
    RacingWheelModel& m = Fresh();
    {
        LogCapture log;
        // Without a camera the call leaves the list empty and warns, and it can be made again once
        // a camera exists, as happens below.
        m.InitEff();
        EXPECT_TRUE(m.lstSpeedEff.empty());
        EXPECT_TRUE(log.Contains(LogLevel::Warn, "@RacingWheelModel InitEff: no main camera, so no speed lines"));
    }
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    // Besides the camera component, the object gets the tag by which a main camera is recognised.
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    // Children are taken by position, not by name, so the order of creation matters here: the
    // first is the light effect, the second the strong one. The third child is there to show that
    // the list stops at two.
    engine::GameObject* light = engine::GameObject::Create("SpeedLight", &cameraObject->transform());
    engine::GameObject* strong = engine::GameObject::Create("SpeedStrong", &cameraObject->transform());
    engine::GameObject::Create("Other", &cameraObject->transform());
    m.InitEff();
    // Fatal, as the next two lines index the list.
    ASSERT_EQ(m.lstSpeedEff.size(), 2u);
    EXPECT_EQ(m.lstSpeedEff[0].get(), light);
    EXPECT_EQ(m.lstSpeedEff[1].get(), strong);
}

TEST_F(RacingWheelModelSceneTest, RoadColoursFollowTheSkyWhenTheSceneHasColourLists) {
    // Both materials start out white, so a colour that was never set can be told from each of the
    // list colours used below.
    Write("Materials/Materials/PlatformMaterial_3.json", R"({"color": [1, 1, 1, 1]})");
    Write("Materials/Materials/PlatformMaterial_4.json", R"({"color": [1, 1, 1, 1]})");
    RacingWheelModel& m = Fresh();
    ASSERT_NE(m.roads_3, nullptr);
    ASSERT_NE(m.roads_4, nullptr);
    const glm::vec4 white(1.0f);

    m.ChangeRoadsMat(1);  // no asset list in the scene: nothing happens
    EXPECT_EQ(m.roads_3->GetColor(), white);

    auto* assets = engine::GameObject::Create("Assets")->AddComponent<AssetPrefabsManager>();
    // Confirms that adding the component made it the shared instance, which is how the model finds
    // the lists. If it did not, the colour checks below would fail for a reason hard to see.
    ASSERT_EQ(AssetPrefabsManager::inst(), assets);
    // The sky number is the index into both lists. The colours all differ, so a wrong index or
    // swapped lists cannot pass.
    assets->roadColorList_3 = {glm::vec4(0.1f, 0.2f, 0.3f, 1.0f), glm::vec4(0.4f, 0.5f, 0.6f, 1.0f)};
    assets->roadColorList_4 = {glm::vec4(0.7f, 0.8f, 0.9f, 1.0f), glm::vec4(0.2f, 0.2f, 0.2f, 1.0f)};
    m.ChangeRoadsMat(1);
    EXPECT_EQ(m.roads_3->GetColor(), assets->roadColorList_3[1]);
    EXPECT_EQ(m.roads_4->GetColor(), assets->roadColorList_4[1]);
    EXPECT_EQ(engine::LoadSharedMaterial("Materials/Materials/PlatformMaterial_4")->GetColor(),
              assets->roadColorList_4[1])
        << "every road piece using the shared material sees the new colour";

    LogCapture log;
    // With two colours in each list, the valid skies are 0 and 1, so 2 is the first one past the
    // end. It is answered with a warning, and the colour of sky 1 remains.
    m.ChangeRoadsMat(2);  // past the end of both lists: colours stay
    EXPECT_EQ(m.roads_3->GetColor(), assets->roadColorList_3[1]);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "@RacingWheelModel ChangeRoadsMat: roadColorList_3 has no colour for sky 2"));
}

// Runs on the real data folder and without the fixture, so it does its own set-up and clean-up. It
// checks what the loader cannot demand of each file: no key left to default to 0, enough prices
// for the upgrade levels, and sensible physics values.
TEST(RacingWheelModelShipped, ShippedConfigurationLoadsCleanlyAndFitsTheUpgrades) {
    engine::Resources::SetRoot(ROLL_DATA_DIR);
    // Clears the settings and drops any model left by an earlier test, so that inst() below reads
    // the shipped files.
    Prefs::DeleteAll();
    ResetGameState();
    LogCapture log;
    RacingWheelModel& m = RacingWheelModel::inst();
    EXPECT_TRUE(m.loaded()) << m.loadError();
    for (const auto& e : log.entries()) {
        EXPECT_NE(e.level, LogLevel::Error) << e.text;
        // The warning for a missing key starts with the file's path, so no line may begin this
        // way, whatever its level. Warnings about missing art start differently and are let
        // through.
        EXPECT_FALSE(e.text.starts_with("data/cfg/")) << "every key is written out: " << e.text;
    }

    // Every upgrade level below the highest has a price (the upgrade panel reads price[level]).
    EXPECT_GE(m.ADD_SPEED_COIN.size(), static_cast<std::size_t>(m.addSpeedLevel));
    // With a highest level of 30, for example, the levels 0 to 29 can still be upgraded, so 30
    // prices are needed. A longer list is allowed.
    EXPECT_GE(m.ADD_MAX_SPEED_COIN.size(), static_cast<std::size_t>(m.maxSpeedLevel));
    EXPECT_GE(m.offLineCoin.size(), static_cast<std::size_t>(m.maxOffLineLevel));
    // A mass of 0 is what a missing key would give, so this also catches a file that lost the
    // value.
    EXPECT_GT(m.wheelMass, 0.0f);
    EXPECT_GT(m.maxSpeed, 12.0f) << "the strong speed lines light up above 12 m/s";

    // The AI bands cover every level from 1 on without a gap.
    ASSERT_FALSE(m.aiLevelData.empty());
    // next is the first level not covered yet. It starts at 1, and each band must begin exactly
    // there and then moves it to levelMax + 1. Bands 1 to 5 and 6 to 9999 take it from 1 to 6 and
    // then to 10000.
    int next = 1;
    for (const AiLevelData& band : m.aiLevelData) {
        EXPECT_EQ(band.levelMin, next);
        EXPECT_GE(band.levelMax, band.levelMin);
        next = band.levelMax + 1;
    }
    // The last band must reach level 9999 at least.
    EXPECT_GE(next, 10000);

    // Drops the model built from the shipped files and the cached resources, so that tests run
    // later in this process load their own.
    ResetGameState();
    engine::Resources::ClearCache();
}

}  // namespace
}  // namespace game
