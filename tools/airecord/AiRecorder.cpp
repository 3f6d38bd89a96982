#include "tools/airecord/AiRecorder.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/framework/Listener.h"
#include "game/framework/Message.h"
#include "game/wheels/GetGameAiData.h"
#include "tools/airecord/HeadlessRace.h"

namespace racetools {
namespace {

namespace fs = std::filesystem;

// A fresh user data folder that removes itself.
class TempFolder {
public:
    // mkdtemp replaces the X's in place, so it needs a writable string. If it fails, path_ stays
    // empty, which is what RecordLevel checks.
    TempFolder() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "roll_airecord-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    // remove_all deletes symbolic links without following them, so the linked game data survives.
    // The error code keeps a failed removal from throwing out of the destructor.
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Starts the recorder when the race's start signal goes out on the bus (after the race
// controller has started the wheels).
class StartListener {
public:
    explicit StartListener(game::GetGameAiData& recorder)
        : recorder_(recorder),
          onStart_(game::Message::Subscribe(game::MsgType::RACING_WHEEL_GAME_START,
                                            game::Listener::Of(this, &StartListener::OnStart))) {}
    // The subscription is made with this object's address, so a copy would still deliver the
    // signal to the original.
    StartListener(const StartListener&) = delete;
    StartListener& operator=(const StartListener&) = delete;

    bool started() const { return started_; }

private:
    void OnStart(const game::Payload& /*grade*/) {
        // Only the first signal starts the recorder; a repeated one must not start it again in the
        // middle of a path.
        if (started_) return;
        started_ = true;
        recorder_.StartGame();
    }

    game::GetGameAiData& recorder_;
    bool started_ = false;
    // Declared last, so it is set up after recorder_ and started_, which OnStart uses, and
    // destroyed before them.
    game::Subscription onStart_;
};

}  // namespace

// Seed 2 and level 7 give 2007, seed 3 and level 7 give 3007. Levels have to stay below 1000 to
// keep neighbouring seeds apart: seed 1 with level 1007 would also give 2007.
std::uint64_t RaceSeed(std::uint64_t seed, int level) { return seed * 1000 + static_cast<std::uint64_t>(level); }

bool MakeStandInData(const fs::path& dataRoot, const fs::path& folder, std::string& problem) {
    std::error_code ec;
    // Link targets must be absolute: a relative one would be resolved from the folder holding the
    // link, not from the working directory.
    const fs::path root = fs::absolute(dataRoot, ec);
    if (!fs::is_directory(root / "LevelData", ec)) {
        problem = fmt::format("'{}' has no LevelData folder: not a game data folder", dataRoot.string());
        return false;
    }
    // Everything but LevelData/Ai is the real data.
    auto linkAll = [&](const fs::path& from, const fs::path& to, std::string_view except) {
        for (const fs::directory_entry& entry : fs::directory_iterator(from, ec)) {
            const std::string name = entry.path().filename().string();
            if (name == except) continue;
            fs::create_symlink(entry.path(), to / name, ec);
            if (ec) {
                problem = fmt::format("cannot link {} into {}: {}", entry.path().string(), to.string(), ec.message());
                return false;
            }
        }
        return !ec;
    };
    // LevelData is made as a real folder and only its entries are linked, again without Ai. If
    // either were a link, the empty paths written below would land in the real game data.
    if (!linkAll(root, folder, "LevelData")) return false;
    fs::create_directories(folder / "LevelData" / "Ai", ec);
    if (ec || !linkAll(root / "LevelData", folder / "LevelData", "Ai")) {
        // A failed link has already named itself in `problem`; this text covers the folder that
        // could not be made or listed.
        if (problem.empty()) problem = fmt::format("cannot make the stand-in data folder {}", folder.string());
        return false;
    }
    for (int n = 1; n <= kAiPathFiles; ++n) {
        std::ofstream out(folder / "LevelData" / "Ai" / fmt::format("{}_1.json", n), std::ios::binary);
        out << R"({"passTime":0,"passScor":0,"lstAllStep":[]})" << '\n';
        if (!out) {
            problem = fmt::format("cannot write the stand-in AI paths in {}", folder.string());
            return false;
        }
    }
    return true;
}

Recording RecordLevel(const RecordSetup& setup) {
    Recording recording;
    // Declared before the race, so it is destroyed after it and the folder exists for as long as
    // the race does.
    TempFolder dataDir;
    if (dataDir.path().empty()) {
        recording.problem = "cannot create a temporary user data folder";
        return recording;
    }
    const fs::path standIn = dataDir.path() / "data";
    std::error_code ec;
    fs::create_directories(standIn, ec);
    if (!MakeStandInData(setup.dataRoot, standIn, recording.problem)) return recording;
    const std::uint64_t seed = RaceSeed(setup.seed, setup.level);
    HeadlessRace race({.dataRoot = standIn,
                       .dataDir = dataDir.path(),
                       .seed = seed,
                       .level = setup.level,
                       .maxSeconds = setup.maxSeconds,
                       .stallSeconds = setup.stallSeconds});
    if (!race.problem().empty()) {
        recording.problem = race.problem();
        return recording;
    }

    // Made while the start scene is up: it must outlive the change to the race scene.
    engine::GameObject* holder = engine::GameObject::Create("AiRecorder");
    engine::Object::DontDestroyOnLoad(holder);
    auto* recorder = holder->AddComponent<game::GetGameAiData>();
    recorder->saveRoot = setup.outRoot;
    // Must subscribe before Run, because the start signal goes out during the race's frames.
    StartListener start(*recorder);
    PersonBot person(seed, race.input(), race.flow(), setup.traits);
    const std::optional<bot::RaceResult> result = race.Run([&](double now) { person.BeforeFrame(now); });
    // Copied before the result is checked, so a failed recording still reports what the bot did.
    recording.counts = person.counts();
    if (!result) {
        if (!race.problem().empty()) {
            recording.problem = race.problem();
        } else if (race.stalled()) {
            recording.problem = fmt::format("the player's wheel got stuck on the track ({} s without moving on)",
                                            setup.stallSeconds);
        } else {
            recording.problem = fmt::format("the race did not end within {} simulated seconds", setup.maxSeconds);
        }
        return recording;
    }
    // Without the signal StartGame was never called, so PassGame must not be reached.
    if (!start.started()) {
        recording.problem = "the race ended without a start signal: nothing was recorded";
        return recording;
    }
    recording.result = *result;
    recorder->PassGame(static_cast<float>(result->coins), setup.level);

    // The fresh profile's counter gives n = 1. Read the file back as the race reads it.
    recording.file = setup.outRoot / "LevelData" / "Ai" / fmt::format("{}_1.json", setup.level);
    std::ifstream in(recording.file, std::ios::binary);
    if (!in) {
        recording.problem = fmt::format("the recorder wrote no file {}", recording.file.string());
        return recording;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string problem;
    std::optional<game::AiData> data = game::AiData::FromJson(text.str(), problem);
    if (!data) {
        recording.problem = fmt::format("{}: {}", recording.file.string(), problem);
        return recording;
    }
    recording.path = std::move(*data);
    return recording;
}

}  // namespace racetools
