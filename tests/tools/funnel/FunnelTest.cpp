// The funnel tool on small analytics files: what counts as a start, an end, a reward, a
// watched video and an interstitial, at which level, across sessions and files; lines that
// are not events; the table; the picture.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ScratchDir.h"
#include "tools/funnel/Funnel.h"
#include "tools/funnel/FunnelPicture.h"

namespace funnel {
namespace {

namespace fs = std::filesystem;

Funnel ReadText(const std::string& text, const std::string& name = "a.jsonl") {
    Funnel f;
    std::istringstream in(text);
    Read(in, name, f);
    return f;
}

// Two sessions interleaved: A plays level 3 (a video, an interstitial after the finish)
// and starts level 4; B gets coins before its first race and plays level 3 once.
constexpr const char* kTwoSessions = R"({"time":1,"name":"login","params":{},"session":"A"}
{"time":2,"name":"obtain_gold","params":{"obtain_type":7},"session":"B"}
{"time":3,"name":"game_start","params":{"game_level":1,"game_stage":3},"session":"A"}
{"time":4,"name":"game_start","params":{"game_level":1,"game_stage":3},"session":"B"}
{"time":5,"name":"game_end","params":{"game_level":1,"game_stage":3},"session":"A"}
{"time":6,"name":"ad_show","params":{"source":"local","unit":"u","scene":"scn_video_settle"},"session":"A"}
{"time":7,"name":"ad_reward","params":{"source":"local","unit":"u","scene":"scn_video_settle"},"session":"A"}
{"time":8,"name":"obtain_gold","params":{"obtain_type":4},"session":"A"}
{"time":9,"name":"ad_show","params":{"source":"local","unit":"i","scene":"scn_insert_game_start"},"session":"A"}
{"time":10,"name":"game_start","params":{"game_level":1,"game_stage":4},"session":"A"}
{"time":11,"name":"ad_close","params":{"source":"local","unit":"i","scene":"scn_insert_game_start"},"session":"B"}
)";

TEST(FunnelTest, EventsCountAtTheLevelOfTheirSessionsRace) {
    const Funnel f = ReadText(kTwoSessions);
    EXPECT_TRUE(f.problems.empty());
    EXPECT_EQ(f.events, 11);
    EXPECT_EQ(f.sessions, 2);
    ASSERT_EQ(f.byLevel.size(), 3u);
    EXPECT_EQ(f.byLevel.at(0), (Counts{.rewards = 1}));
    EXPECT_EQ(f.byLevel.at(3), (Counts{.starts = 2, .ends = 1, .rewards = 1, .videos = 1, .interstitials = 1}));
    EXPECT_EQ(f.byLevel.at(4), (Counts{.starts = 1}));
    EXPECT_EQ(f.total, (Counts{.starts = 3, .ends = 1, .rewards = 2, .videos = 1, .interstitials = 1}));
}

TEST(FunnelTest, LinesThatAreNotEventsAreNamedAndSkipped) {
    const Funnel f = ReadText(
        "{\"name\":\"game_start\",\"params\":{\"game_stage\":2},\"session\":\"A\"}\n"
        "not json\n"
        "\n"
        "[1,2]\n"
        "{\"name\":\"game_end\",\"params\":{\"game_stage\":2}}\n"
        "{\"name\":\"game_end\",\"params\":\"odd\",\"session\":\"A\"}\n"
        "{\"name\":\"game_start\",\"params\":{\"game_stage\":2},\"session\":\"A\"",
        "x.jsonl");
    EXPECT_EQ(f.problems, (std::vector<std::string>{"x.jsonl:2: not a JSON object", "x.jsonl:4: not a JSON object",
                                                    "x.jsonl:5: no \"name\" or \"session\" text",
                                                    "x.jsonl:7: not a JSON object"}));
    // An end without parameters belongs to the session's race.
    EXPECT_EQ(f.total, (Counts{.starts = 1, .ends = 1}));
    EXPECT_EQ(f.byLevel.at(2), (Counts{.starts = 1, .ends = 1}));
}

TEST(FunnelTest, TheRotatedFileIsReadBeforeTheCurrentOne) {
    const fs::path dir = rolltest::MakeScratchDir("roll-funnel");
    EXPECT_TRUE(FilesIn(dir).empty());
    std::ofstream(dir / "analytics.jsonl") << "{\"name\":\"game_end\",\"params\":{},\"session\":\"A\"}\n";
    std::ofstream(dir / "analytics.1.jsonl") << "{\"name\":\"game_start\",\"params\":{\"game_stage\":9},\"session\":\"A\"}\n";
    const std::vector<fs::path> files = FilesIn(dir);
    ASSERT_EQ(files, (std::vector<fs::path>{dir / "analytics.1.jsonl", dir / "analytics.jsonl"}));
    Funnel f;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        Read(in, file.string(), f);
    }
    EXPECT_EQ(f.byLevel.at(9), (Counts{.starts = 1, .ends = 1}));
    fs::remove_all(dir);
}

TEST(FunnelTest, TheTableHasARowPerLevelAndOneForAll) {
    EXPECT_EQ(Table(ReadText(kTwoSessions)),
              "| level | starts | ends | ends / starts | rewards | videos watched | interstitials | interstitials per race |\n"
              "|---|---:|---:|---:|---:|---:|---:|---:|\n"
              "| before a race | 0 | 0 | - | 1 | 0 | 0 | - |\n"
              "| 3 | 2 | 1 | 50 % | 1 | 1 | 1 | 0.50 |\n"
              "| 4 | 1 | 0 | 0 % | 0 | 0 | 0 | 0.00 |\n"
              "| all | 3 | 1 | 33 % | 2 | 1 | 1 | 0.33 |\n");
}

TEST(FunnelTest, ThePictureDrawsEachStepAsLongAsItsCount) {
    const Image image = Draw(ReadText(kTwoSessions));
    ASSERT_GT(image.width, 0);
    // Bars start at x 200 and run 580 px for the longest count (3 starts); each bar's
    // middle row is coloured up to its length and white after it.
    const int middle[] = {80, 136, 192, 248, 304};
    const int length[] = {580, 193, 387, 193, 193};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(image.At(200 + length[i] - 2, middle[i]), 0xFFFFFFu) << "bar " << i;
        EXPECT_EQ(image.At(200 + length[i] + 2, middle[i]), 0xFFFFFFu) << "bar " << i;
    }
    const fs::path dir = rolltest::MakeScratchDir("roll-funnel-png");
    std::string problem;
    EXPECT_TRUE(WritePng(image, dir / "f.png", problem)) << problem;
    EXPECT_GT(fs::file_size(dir / "f.png"), 0u);
    EXPECT_FALSE(WritePng(image, dir / "no" / "f.png", problem));
    EXPECT_NE(problem.find("f.png"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace funnel
