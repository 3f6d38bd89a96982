#include "app/RunSession.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include <fmt/format.h>

#include "app/TrackChoice.h"
#include "app/UiPreview.h"
#include "app/WheelTrace.h"
#include "app/bot/GameSetup.h"
#include "app/bot/SeededUuid.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/services/CrashReportFile.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UIFrameDriver.h"
#include "game/framework/CharModel.h"
#include "game/race/RacingWheelModel.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The user data folder: the one asked for (created if needed), or a fresh temporary one.
fs::path PrepareDataDir(const std::string& asked) {
    std::error_code ec;
    if (!asked.empty()) {
        fs::create_directories(asked, ec);
        if (ec) return {};
        return fs::absolute(asked);
    }
    std::string pattern = (fs::temp_directory_path(ec) / "rollgame-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) return made;
    return {};
}

// The scene asked for, or the start-up flow (Preload, then the race scene). The UI
// previewer needs no race: it starts from Preload alone.
bool LoadScenes(const std::string& asked, bool uiPreview, std::string& problem) {
    if (asked.empty() && !uiPreview) return bot::LoadStartScenes(problem);
    const std::string scene = asked.empty() ? std::string(bot::kStartScene) : asked;
    if (engine::SceneManager::LoadScene(scene)) return true;
    problem = "cannot load the start scene 'scenes/" + scene + "' from " + engine::Resources::Root().string() +
              " (see the log above)";
    return false;
}

// --track: the chosen pieces, checked against the loaded race scene's catalogue, go to the
// race model, which every build then races instead of the level files.
bool ChooseSceneTrack(const std::string& list, std::string& problem) {
    TrackChoice choice = ChooseTrack(list, SceneTrackCatalogue());
    if (!choice.error.empty()) {
        problem = "--track: " + choice.error;
        return false;
    }
    game::RacingWheelModel::inst().chosenTrack = std::move(choice.pieces);
    return true;
}

}  // namespace

int RunSession(const RunOptions& options, const SessionSetup& setup, const std::function<int(engine::Engine&)>& loop) {
    const std::string asked = options.dataDir.empty() ? setup.defaultDataDir : options.dataDir;
    const fs::path dataDir = PrepareDataDir(asked);
    if (dataDir.empty()) {
        std::cerr << "rollgame: cannot create the user data folder '" << asked << "'\n";
        return 1;
    }
    const std::string traceKinds = options.traceKinds.empty() ? DefaultTraceKinds() : options.traceKinds;
    if (!options.tracePath.empty() && !engine::Trace::Open(options.tracePath, traceKinds)) {
        std::cerr << "rollgame: cannot write the trace file '" << options.tracePath << "'\n";
        return 1;
    }

    engine::CrashReportFile crashReports(dataDir / "crash.log");
    engine::Log::SetCrashHook([&](engine::LogLevel level, std::string_view text) { crashReports.Record(level, text); });

    if (setup.simulatedClock || options.clock) {
        engine::WallClock::SetSimulated(options.clock ? *options.clock : engine::WallClock::Now());
    }
    engine::Random::InitState(options.seed);
    engine::Device::SetLanguageOverride(options.language);
    engine::Device::SetCountryOverride(options.country);
    engine::Resources::SetRoot(options.dataRoot.empty() ? fs::path(ROLL_DATA_DIR) : fs::path(options.dataRoot));
    engine::Prefs::Open(dataDir / "prefs.db");
    const std::string scene = !options.scene.empty() ? options.scene
                              : options.uiPreview.empty() ? std::string(bot::kRaceScene)
                                                          : std::string(bot::kStartScene);

    int status = 0;
    {
        engine::Engine engine;
        bot::RegisterAllComponents(engine);
        std::string problem;
        std::unique_ptr<engine::PhysicsWorld> physics = bot::MakePhysicsWorld(problem);
        if (!physics) std::cerr << "rollgame: " << problem << "\n";
        if (physics) {
            engine.SetPhysics(std::move(physics));
            if (setup.plug) setup.plug(engine);
        }
        // The UI is driven once per frame, after the game's updates and before drawing.
        engine::GameObject* ui = engine::GameObject::Create("UIFrameDriver");
        ui->AddComponent<engine::ui::UIFrameDriver>();
        engine::Object::DontDestroyOnLoad(ui);
        // The player's wheel, sampled each physics step for the "wheel" trace entries.
        engine::GameObject* sampler = engine::GameObject::Create("WheelTrace");
        sampler->AddComponent<WheelTrace>();
        engine::Object::DontDestroyOnLoad(sampler);
        engine::Trace::Emit("run", {{"op", "start"}, {"seed", options.seed}, {"scene", scene},
                                    {"data_dir", dataDir.string()}});
        // Before the scenes load and anything reads the profile, so the race is built for this level.
        if (options.level) engine::Prefs::SetInt(game::CharModel::kLevelKey, *options.level);
        // A run on simulated time replays from its seed: the device id, which the profile
        // draws from the system's entropy on a first start, comes from the seed instead.
        if (setup.simulatedClock && !engine::Prefs::HasKey(game::CharModel::kUuidKey)) {
            engine::Prefs::SetString(game::CharModel::kUuidKey, bot::SeededUuid(options.seed));
        }
        if (!engine.physics()) {
            status = 1;
        } else if (!LoadScenes(options.scene, !options.uiPreview.empty(), problem)) {
            std::cerr << "rollgame: " << problem << "\n";
            status = 1;
        } else if (!options.track.empty() && !ChooseSceneTrack(options.track, problem)) {
            std::cerr << "rollgame: " << problem << "\n(run rollgame --help for the options)\n";
            status = 2;
        } else if (!options.uiPreview.empty() && !ShowUiPreview(options.uiPreview, problem)) {
            std::cerr << "rollgame: --ui-preview " << options.uiPreview << ": " << problem << "\n";
            status = 1;
        } else {
            status = loop(engine);
        }
        engine::Trace::Emit("run", {{"op", "end"}, {"status", status}, {"frames", engine::Time::frameCount()}});
        std::cerr << fmt::format("rollgame: {} run of scene {}: {} frames, {:.2f} {} seconds; user data in {}\n",
                                 setup.kind, scene, engine::Time::frameCount(),
                                 engine::Time::realtimeSinceStartupAsDouble(),
                                 setup.simulatedClock ? "simulated" : "real", dataDir.string());
    }

    engine::Prefs::Close();
    engine::Log::SetCrashHook(nullptr);
    engine::Trace::Close();
    return status;
}

}  // namespace app
