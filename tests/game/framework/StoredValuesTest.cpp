// Stored numbers the models read are checked for kind and range: a damaged or hand-edited
// value is logged by key, replaced by the nearest sound value and stored back.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/GameState.h"
#include "game/framework/CharModel.h"
#include "game/framework/SettingModel.h"
#include "FrameworkTest.h"

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

// The framework fixture on a database file, so that values of every SQLite kind can be
// put there behind Prefs' back, as a damaged or edited file would hold them.
class StoredValuesTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() /
               ("roll-stored-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        ASSERT_TRUE(Prefs::Open(dir_ / "prefs.db"));
    }
    void TearDown() override {
        Prefs::Close();
        std::filesystem::remove_all(dir_);
        FrameworkTest::TearDown();
    }
    // Stores `sqlValue` (an SQL literal such as 'abc', 1e20 or x'00ff') under `key`.
    void PutRaw(const std::string& key, const std::string& sqlValue) {
        Prefs::Close();  // the other connection writes while ours is closed
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir_ / "prefs.db").c_str(), &db), SQLITE_OK);
        const std::string sql = "INSERT OR REPLACE INTO prefs VALUES ('" + key + "', " + sqlValue + ")";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
        ASSERT_TRUE(Prefs::Open(dir_ / "prefs.db"));
    }
    std::filesystem::path dir_;
};

TEST_F(StoredValuesTest, BadStoredNumbersAreLoggedByKeyAndReplacedByTheNearestSoundValue) {
    constexpr int kTopGold = CharModel::kGoldCeiling + CharModel::kMaxAddGold;
    struct Case {
        const char* key;
        const char* stored;  // SQL literal
        int expected;        // what the game uses and stores back
        const char* shown;   // how the warning shows the stored value
    };
    const Case cases[] = {
        {"gold", "'abc'", 0, "'abc'"},
        {"gold", "'250'", 250, "'250'"},  // a number stored as text: its number
        {"gold", "1e20", kTopGold, "1e+20"},
        {"gold", "-2.5", 0, "-2.5"},
        {"gold", "x'00ff'", 0, "a blob of 2 bytes"},
        {"gold", "NULL", 0, "NULL"},
        {"gold", "9223372036854775807", kTopGold, "9223372036854775807"},
        {"gold", "-500", 0, "-500"},
        {"gold", "'99999999999999999999'", kTopGold, "'99999999999999999999'"},
        {"RACING_WHEEL_LEVEL_NUMBER", "0", 1, "0"},
        {"RACING_WHEEL_LEVEL_NUMBER", "-7", 1, "-7"},
        {"RACING_WHEEL_LEVEL_NUMBER", "2147483647", CharModel::kMaxLevel, "2147483647"},
        {"RACING_WHEEL_LEVEL_NUMBER", "'x'", 1, "'x'"},
        {"rewardDayCount", "-1", 0, "-1"},
        {"SCREEN_ASSETS", "5", 1, "5"},
        {"lbLoginRwd", "'yes'", 0, "'yes'"},
        {"VibrationOpen", "4.0", 4, "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        ResetGameState();
        PutRaw(c.key, c.stored);
        LogCapture log;
        CharModel::inst();
        SettingModel::inst();
        ASSERT_EQ(log.Count(LogLevel::Warn), 1u);
        const std::string& line = log.entries().back().text;
        const std::string owner = std::string(c.key) == "VibrationOpen" ? "@SettingModel" : "@CharModel";
        EXPECT_EQ(line.rfind(owner + " stored " + c.key + " " + c.shown + " ", 0), 0u) << line;
        EXPECT_NE(line.find("using " + std::to_string(c.expected)), std::string::npos) << line;
        EXPECT_EQ(Prefs::GetInt(c.key, -12345), c.expected);  // stored back as a sound integer
        if (std::string(c.key) == "gold") {
            EXPECT_EQ(CharModel::inst().gold(), c.expected);
        }
        if (std::string(c.key) == "RACING_WHEEL_LEVEL_NUMBER") {
            EXPECT_EQ(CharModel::inst().GetLevel(), c.expected);
        }

        // Once repaired, the next start reads it without a word.
        ResetGameState();
        LogCapture again;
        CharModel::inst();
        SettingModel::inst();
        EXPECT_EQ(again.Count(LogLevel::Warn), 0u);
        Prefs::DeleteAll();
    }
}

// A repaired negative balance no longer swallows the next race's coins.
TEST_F(StoredValuesTest, ANegativeBalanceStartsAtZero) {
    PutRaw("gold", "-500");
    LogCapture log;
    CharModel::inst().AddGold(120);
    EXPECT_EQ(CharModel::inst().gold(), 120);
    EXPECT_EQ(Prefs::GetInt("gold"), 120);
}

// Sound values, absent keys and the extremes of each range read without a word.
TEST_F(StoredValuesTest, SoundValuesReadSilently) {
    Prefs::SetInt("gold", CharModel::kGoldCeiling + CharModel::kMaxAddGold);
    Prefs::SetInt("RACING_WHEEL_LEVEL_NUMBER", CharModel::kMaxLevel);
    Prefs::SetInt("onlineRewardTime", std::numeric_limits<int>::min());  // the bits of a large unsigned value
    Prefs::SetInt("lastRewardTime", -19800);
    LogCapture log;
    CharModel& m = CharModel::inst();
    EXPECT_EQ(log.Count(LogLevel::Warn), 0u);
    EXPECT_EQ(m.gold(), CharModel::kGoldCeiling + CharModel::kMaxAddGold);
    EXPECT_EQ(m.GetLevel(), CharModel::kMaxLevel);
    EXPECT_EQ(m.onlineRewardTime(), 2147483648u);
    EXPECT_EQ(m.lastRewardDay(), -19800);
    EXPECT_EQ(m.rewardDayCount(), 0);
}

}  // namespace
}  // namespace game::test
