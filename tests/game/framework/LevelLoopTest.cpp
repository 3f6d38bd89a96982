// Which designed level is built for a race level number past the last designed one,
// and how the loop range is read from its resource.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/framework/LevelLoop.h"
#include "tests/support/ScratchDir.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Checks the level mapping and the loader that supplies its range. The first test feeds level
// numbers straight to AssetLevelFor and needs no files. The fixture tests write JSON into a
// scratch resource root, call LevelLoop::Load and compare the range, with the error log telling a
// fallback from a good read. The last test loads the packaged data instead.
TEST(AssetLevelFor, CyclesThroughEarlierLevelsAfterTheLastDesignedOne) {
    struct Case {
        int min, max, level, asset;
    };
    // Past max the expected levels repeat every max - min + 1 numbers and run from min - 1 to max
    // - 1, so max itself does not come back. With 5 and 10 the period is 6: levels 11, 17 and 23
    // give 5, while 16 and 22 give 4.
    const std::vector<Case> cases = {
        // min 5, max 10: the worked cycle 5..9, then 4.
        {5, 10, 1, 1}, {5, 10, 10, 10}, {5, 10, 11, 5}, {5, 10, 15, 9}, {5, 10, 16, 4},
        {5, 10, 17, 5}, {5, 10, 21, 9}, {5, 10, 22, 4}, {5, 10, 23, 5},
        // the packaged range.
        {6, 50, 50, 50}, {6, 50, 51, 6}, {6, 50, 94, 49}, {6, 50, 95, 5}, {6, 50, 96, 6},
        {6, 50, 139, 49}, {6, 50, 140, 5}, {6, 50, 141, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AssetLevelFor(c.level, LevelLoop{c.min, c.max}), c.asset)
            << "min " << c.min << " max " << c.max << " level " << c.level;
    }
}

class LevelLoopLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = rolltest::MakeScratchDir("roll-levelloop");
        std::filesystem::create_directories(dir_ / "bundle");
        engine::Resources::SetRoot(dir_);
    }
    void TearDown() override {
        engine::Resources::ClearCache();
        std::filesystem::remove_all(dir_);
    }
    // The temporary stream closes at the end of its statement, so the text is written out before
    // the cache is dropped. The drop lets a second Write in the same test take effect.
    void Write(const std::string& text) {
        std::ofstream(dir_ / "bundle" / "levelLoop.json") << text;
        engine::Resources::ClearCache();
    }
    std::filesystem::path dir_;
};

TEST_F(LevelLoopLoadTest, ReadsTheFileAndDefaultsMissingMembers) {
    Write(R"({"min": 3, "max": 20})");
    LevelLoop loop = LevelLoop::Load();
    EXPECT_EQ(loop.levelLoopMin, 3);
    EXPECT_EQ(loop.levelLoopMax, 20);

    // An absent min is not an error: 6 fills the gap and the given 30 is kept.
    Write(R"({"max": 30})");
    LogCapture log;
    loop = LevelLoop::Load();
    EXPECT_EQ(loop.levelLoopMin, 6);
    EXPECT_EQ(loop.levelLoopMax, 30);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(LevelLoopLoadTest, MissingFileGivesTheDefaults) {
    LevelLoop loop = LevelLoop::Load();
    EXPECT_EQ(loop.levelLoopMin, 6);
    EXPECT_EQ(loop.levelLoopMax, 50);
}

TEST_F(LevelLoopLoadTest, MalformedFileIsLoggedWithItsNameAndGivesTheDefaults) {
    // One bad member discards the whole range: beside a min of 0, the max of 10 still ends up as
    // 50.
    for (const char* text : {"[6, 50]", R"({"min": "six", "max": 50})", R"({"min": 6, "max": 5.5})",
                             R"({"min": 20, "max": 10})", R"({"min": 0, "max": 10})", "{\"min\": 6,"}) {
        SCOPED_TRACE(text);
        Write(text);
        LogCapture log;
        LevelLoop loop = LevelLoop::Load();
        EXPECT_EQ(loop.levelLoopMin, 6);
        EXPECT_EQ(loop.levelLoopMax, 50);
        ASSERT_GE(log.Count(LogLevel::Error), 1u);
        bool named = false;
        for (const auto& e : log.entries()) named |= e.level == LogLevel::Error && e.text.find("levelLoop") != std::string::npos;
        EXPECT_TRUE(named);
    }
}

TEST(LevelLoopPackaged, ShipsTheRangeSixToFifty) {
    engine::Resources::SetRoot(ROLL_DATA_DIR);
    LevelLoop loop = LevelLoop::Load();
    EXPECT_EQ(loop.levelLoopMin, 6);
    EXPECT_EQ(loop.levelLoopMax, 50);
}

}  // namespace
}  // namespace game
