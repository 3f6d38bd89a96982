// The local analytics service: one JSON line per event in the user data folder, the file
// moved aside when the next line would pass the size limit, and a folder it cannot write
// to costs the events, never the game.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/services/GameAnalytics.h"
#include "game/services/LocalAnalytics.h"
#include "tests/game/services/SdkFixture.h"
#include "tests/support/ScratchDir.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Records events into a scratch folder and reads the files back as a later reader would. Most
// tests go through ReadLines, which throws on a line that is not whole JSON; the test with a torn
// line reads raw text instead. The files are often read while the recorder is still alive, so an
// event has to be in the file by the time Record returns. The last test enters through the game's
// own analytics calls rather than the recorder.
std::vector<Json> ReadLines(const fs::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(Json::parse(line));
    return lines;
}

// The test framework builds a new fixture object for each test, so the folder is made afresh by
// the member initializer and removed in TearDown.
class LocalAnalyticsTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_ = rolltest::MakeScratchDir("roll-analytics");
};

TEST_F(LocalAnalyticsTest, EachEventIsOneLineWithTimeNameParametersAndSession) {
    {
        // The inner block ends the first recorder, which makes the next one a restart on the same
        // folder: it must append to the two lines already there.
        LocalAnalytics analytics(dir_, "s1");
        analytics.Record("game_start", {{"game_level", 1}, {"game_stage", 4}}, 1715680800.1234);
        analytics.Record("login", Json::object(), 1715680801.0);
    }
    LocalAnalytics again(dir_, "s2");
    again.Record("Lotto", Json::object(), 1715680900.5);
    const std::vector<Json> lines = ReadLines(dir_ / LocalAnalytics::kFileName);
    ASSERT_EQ(lines.size(), 3u);
    // The time keeps three decimals, so .1234 becomes .123. Comparing the dumped text also fixes
    // the order of the keys, which ordered_json preserves.
    EXPECT_EQ(lines[0].dump(),
              R"({"time":1715680800.123,"name":"game_start","params":{"game_level":1,"game_stage":4},"session":"s1"})");
    EXPECT_EQ(lines[1].dump(), R"({"time":1715680801.0,"name":"login","params":{},"session":"s1"})");
    EXPECT_EQ(lines[2].dump(), R"({"time":1715680900.5,"name":"Lotto","params":{},"session":"s2"})");
}

TEST_F(LocalAnalyticsTest, TheFileIsMovedAsideBeforeItWouldPassItsLimitAndNothingRecentIsLost) {
    // Fixed padding and names of three characters, e00 to e10, make all lines equally long, so the
    // limit can be counted in lines.
    const Json params = {{"pad", std::string(60, 'x')}};
    // Measures one line by building it the way the recorder writes it; the extra byte is the line
    // break.
    const std::size_t lineBytes = Json({{"time", 1.0}, {"name", "e00"}, {"params", params}, {"session", "s"}}).dump().size() + 1;
    const std::uintmax_t limit = 5 * lineBytes;  // five lines fit exactly
    const fs::path current = dir_ / LocalAnalytics::kFileName;
    const fs::path older = dir_ / LocalAnalytics::kOlderFileName;
    auto names = [](const fs::path& file) {
        std::vector<std::string> out;
        for (const Json& line : ReadLines(file)) out.push_back(line["name"]);
        return out;
    };
    {
        LocalAnalytics analytics(dir_, "s", limit);
        for (int i = 0; i < 5; ++i) analytics.Record(fmt::format("e{:02}", i), params, 1.0);
        EXPECT_FALSE(fs::exists(older)) << "a full file is kept until a line does not fit";
        EXPECT_EQ(fs::file_size(current), limit);
        // The sixth line would bring the file to six lines against a limit of five, so the full
        // file is moved aside first and e05 starts a new one.
        analytics.Record("e05", params, 1.0);
        EXPECT_EQ(names(older), (std::vector<std::string>{"e00", "e01", "e02", "e03", "e04"}));
        EXPECT_EQ(names(current), (std::vector<std::string>{"e05"}));
    }
    // A later run counts what the file already holds.
    LocalAnalytics later(dir_, "s", limit);
    // The file already holds e05, so e06 to e09 fill it to five lines and e10 moves it aside. A
    // recorder that counted from zero would let the file grow past the limit.
    for (int i = 6; i < 11; ++i) later.Record(fmt::format("e{:02}", i), params, 1.0);
    // The second move replaces the older file: e00 to e04 are gone, as only one older file is
    // kept.
    EXPECT_EQ(names(older), (std::vector<std::string>{"e05", "e06", "e07", "e08", "e09"}));
    EXPECT_EQ(names(current), (std::vector<std::string>{"e10"}));
    EXPECT_LE(fs::file_size(current) + fs::file_size(older), 2 * limit);
}

TEST_F(LocalAnalyticsTest, ALineCutShortByAKilledRunDoesNotSwallowTheNextEvent) {
    // The second line stops in the middle of a name and has no line break, which is how a run
    // killed while writing leaves the file.
    std::ofstream(dir_ / LocalAnalytics::kFileName) << R"({"time":1.0,"name":"login","params":{},"session":"s1"}
{"time":2.0,"name":"game_st)";
    {
        LocalAnalytics analytics(dir_, "s2");
        analytics.Record("Lotto", Json::object(), 3.0);
    }
    std::ifstream in(dir_ / LocalAnalytics::kFileName);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Without a line break written ahead of it, the new event would be glued to the torn text and
    // both would be unreadable. The torn line stays as it was, on a line of its own.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], R"({"time":2.0,"name":"game_st)");
    EXPECT_EQ(lines[2], R"({"time":3.0,"name":"Lotto","params":{},"session":"s2"})");
}

TEST_F(LocalAnalyticsTest, ALineLongerThanTheLimitStillGoesIntoAFileOfItsOwn) {
    // Ten bytes is less than any event line. The first event goes into the empty file anyway, and
    // the second moves that file aside instead of being dropped.
    LocalAnalytics analytics(dir_, "s", 10);
    analytics.Record("first", Json::object(), 1.0);
    analytics.Record("second", Json::object(), 1.0);
    EXPECT_EQ(ReadLines(dir_ / LocalAnalytics::kOlderFileName).at(0)["name"], "first");
    EXPECT_EQ(ReadLines(dir_ / LocalAnalytics::kFileName).at(0)["name"], "second");
}

TEST_F(LocalAnalyticsTest, AFolderThatCannotBeWrittenIsNamedOnceAndTheEventsStillReachTheTrace) {
    // Starts capturing before the recorder exists, so the warning is caught whether it comes from
    // the constructor or from a Record.
    engine::LogCapture log;
    std::vector<std::string> traced;
    const int listener = engine::Trace::AddListener(
        [&](std::string_view, const engine::TraceFields& f) { traced.push_back(f.dump()); }, "analytics");
    // The parent folder was never made, so neither event can be written to a file.
    LocalAnalytics analytics(dir_ / "missing" / "folder", "s9");
    analytics.Record("login", Json::object(), 1.0);
    analytics.Record("Lotto", Json::object(), 2.0);
    // The listener holds a reference to the local traced list, so it has to be removed before the
    // test returns.
    engine::Trace::RemoveListener(listener);
    // Two events failed but only one warning is logged, so a long session does not flood the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Warn), 1u);
    ASSERT_FALSE(log.entries().empty());
    EXPECT_NE(log.entries().front().text.find((dir_ / "missing" / "folder" / "analytics.jsonl").string()),
              std::string::npos);
    // The traced form carries no time, unlike the line in the file.
    EXPECT_EQ(traced, (std::vector<std::string>{R"({"name":"login","params":{},"session":"s9"})",
                                                R"({"name":"Lotto","params":{},"session":"s9"})"}));
}

// Through the game's own door: the local services write what passes the ignore list into
// the user data folder, stamped with the wall clock.
class LocalServiceTest : public SdkTest {
protected:
    // The base class is torn down first, and the folder its services wrote to is removed last.
    void TearDown() override {
        SdkTest::TearDown();
        fs::remove_all(dir_);
    }
    fs::path dir_ = rolltest::MakeScratchDir("roll-analytics-sdk");
};

TEST_F(LocalServiceTest, TheLocalServicesRecordWhatPassesTheIgnoreListInTheUserDataFolder) {
    UseLocalSdk(Settings(0.25, false, dir_));
    // The ignore list has to be in place before the events are sent; it filters what is recorded
    // afterwards.
    ThirdSDK::inst().SetIgnoreEvent("Lotto");
    GameAnalytics::inst().WatchVideoGetKey();
    GameAnalytics::inst().SendHighspeedUp(3);
    const std::vector<Json> lines = ReadLines(dir_ / LocalAnalytics::kFileName);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "Highspeed");
    EXPECT_EQ(lines[0]["params"].dump(), R"({"level_up":3})");
    // The expected instant, 1715680800 seconds, is the simulated wall clock, so the stamp can be
    // compared exactly.
    EXPECT_DOUBLE_EQ(lines[0]["time"].get<double>(), UtcInstant(2024, 5, 14, 10, 0, 0));
    // The session is derived from a time, here the same instant, since the simulated clock has not
    // moved.
    EXPECT_EQ(lines[0]["session"], LocalAnalytics::SessionAt(UtcInstant(2024, 5, 14, 10, 0, 0)));
}

}  // namespace
}  // namespace game::test
