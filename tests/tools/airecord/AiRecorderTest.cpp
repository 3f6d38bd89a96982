// The path recorder tool on the shipped data's first level (a short single-piece track):
// the file lands in the output folder as {level}_1 however often the level is recorded,
// reads back as a path in increasing z, holds the bot's presses and releases in turn after
// the recorder's opening grow step, and a seed replays the same file.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tools/airecord/AiRecorder.h"

namespace racetools {
namespace {

namespace fs = std::filesystem;

constexpr int kShortLevel = 1;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AiRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "airecord-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        out_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(out_, ec);
    }

    Recording Record(std::uint64_t seed) {
        RecordSetup setup;
        setup.dataRoot = ROLL_DATA_DIR;
        setup.outRoot = out_;
        setup.level = kShortLevel;
        setup.seed = seed;
        return RecordLevel(setup);
    }

    fs::path out_;
};

TEST_F(AiRecorderTest, WritesAnIncreasingPathOfTheBotsPresses) {
    const Recording recording = Record(1);
    ASSERT_EQ(recording.problem, "");
    EXPECT_EQ(recording.file, out_ / "LevelData" / "Ai" / "1_1.json");
    ASSERT_TRUE(fs::exists(recording.file));

    const game::AiData& path = recording.path;
    ASSERT_FALSE(path.lstAllStep.empty());
    // The recorder opens with a grow step at z 0, then one step per press and release.
    EXPECT_EQ(path.lstAllStep[0].posZ, 0.0f);
    EXPECT_EQ(path.lstAllStep[0].scaleType, 0);
    EXPECT_EQ(path.lstAllStep.size(),
              static_cast<std::size_t>(1 + recording.counts.presses + recording.counts.releases));
    ASSERT_GE(recording.counts.presses, 1);
    for (std::size_t i = 1; i < path.lstAllStep.size(); ++i) {
        EXPECT_GE(path.lstAllStep[i].posZ, path.lstAllStep[i - 1].posZ) << "step " << i;
        // The finger goes down and up in turn, starting with a press.
        EXPECT_EQ(path.lstAllStep[i].scaleType, i % 2 == 1 ? 0 : 1) << "step " << i;
    }
    // Score and time are those of the recorded race.
    EXPECT_EQ(path.passScor, static_cast<float>(recording.result.coins));
    EXPECT_EQ(recording.result.coins, 80 + 5 * recording.result.slot);
    EXPECT_NEAR(path.passTime, recording.result.time, 0.05);
    EXPECT_GT(path.passTime, 5.0f);
}

TEST_F(AiRecorderTest, EveryRecordingStartsFromAFreshCounterAndASeedReplays) {
    const Recording first = Record(1);
    ASSERT_EQ(first.problem, "");
    const std::string firstText = ReadFile(first.file);

    const Recording other = Record(2);
    ASSERT_EQ(other.problem, "");
    EXPECT_EQ(other.file, first.file);
    const std::string otherText = ReadFile(other.file);
    EXPECT_NE(otherText, firstText) << "another seed, another person's run";

    const Recording again = Record(1);
    ASSERT_EQ(again.problem, "");
    EXPECT_EQ(ReadFile(again.file), firstText);

    // Only {level}_1 was ever written: the stored counter never carried over.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(out_ / "LevelData" / "Ai")) {
        EXPECT_EQ(entry.path().filename(), "1_1.json");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// The opponents' lanes touch the player's run, so a recording races against stand-in AI
// paths: what the data folder's own paths say must not change it.
TEST_F(AiRecorderTest, TheDataFoldersOwnAiPathsDoNotChangeARecording) {
    const fs::path data = out_ / "data";
    fs::copy(ROLL_DATA_DIR, data, fs::copy_options::recursive);
    fs::remove_all(data / "LevelData" / "Ai");
    RecordSetup setup;
    setup.dataRoot = data;
    setup.outRoot = data;  // written where the next race would read it
    setup.level = kShortLevel;
    const Recording first = RecordLevel(setup);
    ASSERT_EQ(first.problem, "");
    const std::string firstText = ReadFile(first.file);
    // Fill every path the race may pick with this recording, then record again.
    for (int n = 1; n <= kAiPathFiles; ++n) {
        if (n != kShortLevel) fs::copy_file(first.file, data / "LevelData" / "Ai" / fmt::format("{}_1.json", n));
    }
    const Recording second = RecordLevel(setup);
    ASSERT_EQ(second.problem, "");
    EXPECT_EQ(ReadFile(second.file), firstText);
}

TEST_F(AiRecorderTest, StandInDataReadsLikeTheDataWithEmptyAiPaths) {
    const fs::path standIn = out_ / "standin";
    fs::create_directories(standIn);
    std::string problem;
    ASSERT_TRUE(MakeStandInData(ROLL_DATA_DIR, standIn, problem)) << problem;
    EXPECT_EQ(ReadFile(standIn / "LevelData" / "level" / "1.json"),
              ReadFile(fs::path(ROLL_DATA_DIR) / "LevelData" / "level" / "1.json"));
    EXPECT_TRUE(fs::exists(standIn / "scenes"));
    for (int n : {1, kAiPathFiles}) {
        std::string pathProblem;
        const auto path = game::AiData::FromJson(ReadFile(standIn / "LevelData" / "Ai" / fmt::format("{}_1.json", n)),
                                                 pathProblem);
        ASSERT_TRUE(path) << pathProblem;
        EXPECT_TRUE(path->lstAllStep.empty());
    }
    EXPECT_FALSE(fs::exists(standIn / "LevelData" / "Ai" / fmt::format("{}_1.json", kAiPathFiles + 1)));
    // Removing the stand-in leaves the data alone.
    fs::remove_all(standIn);
    EXPECT_TRUE(fs::exists(fs::path(ROLL_DATA_DIR) / "LevelData" / "level" / "1.json"));
}

TEST_F(AiRecorderTest, DataThatCannotRaceIsNamedAndNothingIsWritten) {
    RecordSetup setup;
    setup.dataRoot = out_ / "no-data";
    setup.outRoot = out_;
    const Recording recording = RecordLevel(setup);
    EXPECT_NE(recording.problem.find("no-data' has no LevelData folder"), std::string::npos) << recording.problem;
    EXPECT_FALSE(fs::exists(out_ / "LevelData"));
}

}  // namespace
}  // namespace racetools
