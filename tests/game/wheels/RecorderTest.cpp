// The path recorder: steps noted where the player presses and releases, and the files it
// writes with the stored per-level counter.
#include <fstream>
#include <sstream>

#include "game/wheels/GetGameAiData.h"
#include "tests/game/wheels/WheelFixture.h"

namespace game::test {
namespace {

// Drives the recorder by hand: the player is kinematic and moves only through At(), while presses
// come from the scripted pointer. The base fixture is built first, so the engine and GameControl
// exist before the player and recorder are added.
class RecorderTest : public WheelFixture {
protected:
    RecorderTest() {
        out = fs::temp_directory_path() / ("roll-recorder-" + std::to_string(::getpid()));
        // The folder name depends on the process id alone, so tests run in one process share it
        // and each must start by emptying it.
        fs::remove_all(out);
        player = Player({0.0f, 5.0f, 0.0f});
        player->_rigidBody->isKinematic = true;
        recorder = engine::GameObject::Create("Recorder")->AddComponent<GetGameAiData>();
        recorder->saveRoot = out;
    }
    ~RecorderTest() override { fs::remove_all(out); }

    void At(float z) { player->transform().SetPosition({0.0f, 5.0f, z}); }

    static std::string Read(const fs::path& file) {
        // Binary mode keeps line ends as written, which the comparison with a trailing newline
        // relies on.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static AiData Parse(const fs::path& file) {
        std::string problem;
        auto data = AiData::FromJson(Read(file), problem);
        EXPECT_TRUE(data.has_value()) << file << ": " << problem;
        // An unreadable file has already failed the check above; the empty AiData lets the test go
        // on without reading an empty optional.
        return data.value_or(AiData{});
    }

    fs::path out;
    WheelPlayer* player = nullptr;
    GetGameAiData* recorder = nullptr;
};

TEST_F(RecorderTest, RegistersItselfAndNotesPressesAndReleasesAtThePlayersPosition) {
    EXPECT_EQ(GetGameAiData::inst(), recorder);
    // Starting notes a first step of type 0 at the player's position, here z = 0, before any
    // press. That is why four steps are expected from three pointer changes.
    recorder->StartGame();
    At(3.0f);
    pointer->Press();
    Frame();
    At(7.5f);
    Frame(5);
    pointer->Release();
    Frame();
    // A step at 6 after one at 7.5 would make a file that AiData::FromJson refuses, because z may
    // not decrease. Equal positions are accepted.
    At(6.0f);  // rolled back: the step stays at the previous one's position
    pointer->Press();
    Frame();
    Frame(9);
    recorder->PassGame(12.0f, 5);

    const fs::path file = out / "LevelData" / "Ai" / "5_1.json";
    ASSERT_TRUE(fs::exists(file));
    const AiData data = Parse(file);
    // 1 + 5 + 1 + 1 + 9 = 17 frames of 0.02 s give 0.34 s. The last press was 9 frames before the
    // finish, hence the 0.18 s in timeStep below.
    EXPECT_NEAR(data.passTime, 0.34f, 1e-4f);
    EXPECT_FLOAT_EQ(data.passScor, 12.0f);
    ASSERT_EQ(data.lstAllStep.size(), 4u);
    EXPECT_FLOAT_EQ(data.lstAllStep[0].posZ, 0.0f);
    EXPECT_EQ(data.lstAllStep[0].scaleType, 0);
    EXPECT_FLOAT_EQ(data.lstAllStep[1].posZ, 3.0f);
    EXPECT_EQ(data.lstAllStep[1].scaleType, 0);
    EXPECT_FLOAT_EQ(data.lstAllStep[2].posZ, 7.5f);
    EXPECT_EQ(data.lstAllStep[2].scaleType, 1);
    EXPECT_FLOAT_EQ(data.lstAllStep[3].posZ, 7.5f);
    EXPECT_FLOAT_EQ(recorder->timeStep, 0.18f) << "seconds since the last step";
    EXPECT_FALSE(recorder->_timeStart);

    Frame(5);
    // The pointer was still held at the finish, so this release is a real change that would have
    // added a fifth step during a race.
    pointer->Release();
    Frame();
    EXPECT_EQ(recorder->_lstAllStep.size(), 4u) << "nothing is noted after the finish";
}

// The stored value is the number the next file takes, and it goes up after the save: 4 gives 8_4
// and 8_5 and leaves 6. A level with nothing stored starts at 1.
TEST_F(RecorderTest, EachSaveTakesTheNextNumberOfTheLevelsStoredCounter) {
    engine::Prefs::SetInt("AI_Level8", 4);
    recorder->StartGame();
    recorder->PassGame(1.0f, 8);
    recorder->StartGame();
    recorder->PassGame(2.0f, 8);
    recorder->StartGame();
    recorder->PassGame(3.0f, 9);
    EXPECT_TRUE(fs::exists(out / "LevelData/Ai/8_4.json"));
    EXPECT_TRUE(fs::exists(out / "LevelData/Ai/8_5.json"));
    EXPECT_TRUE(fs::exists(out / "LevelData/Ai/9_1.json"));
    EXPECT_EQ(engine::Prefs::GetInt("AI_Level8"), 6);
    EXPECT_EQ(engine::Prefs::GetInt("AI_Level9"), 2);
    EXPECT_FLOAT_EQ(Parse(out / "LevelData/Ai/8_5.json").passScor, 2.0f);
}

TEST_F(RecorderTest, TheDeviceVariantClearsTheMarkerFileAndAppendsOneLine) {
    fs::create_directories(out);
    std::ofstream(out / "FileName.txt") << "old";
    recorder->StartGame();
    // PassGame is not called here, so the level that goes into the file name has to be set
    // directly.
    recorder->levels = 3;
    const fs::path file = recorder->AnidorSaveData(out);
    EXPECT_EQ(file, out / "3_1.json");
    EXPECT_FALSE(fs::exists(out / "FileName.txt"));
    const std::string text = Read(file);
    // This variant writes straight into the given folder, without LevelData/Ai, and ends the JSON
    // with a newline.
    EXPECT_EQ(text, recorder->Recorded().ToJson() + "\n");
}

TEST_F(RecorderTest, AnUnwritableFolderIsLoggedAndGivesNoFile) {
    engine::LogCapture log;
    fs::create_directories(out);
    // A plain file already holds the name LevelData, so the folder cannot be created. The failure
    // must come back as an empty path with one logged error, not as an exception.
    std::ofstream(out / "LevelData") << "a file where the folder should be";
    recorder->StartGame();
    recorder->levels = 2;
    EXPECT_TRUE(recorder->SaveData().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
}  // namespace game::test
