#include "app/HeadlessRun.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"
#include "engine/resources/Resources.h"
#include "engine/services/CrashReportFile.h"
#include "engine/storage/Prefs.h"
#include "game/GameComponents.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The scene every run starts from.
constexpr const char* kStartScene = "Preload";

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

}  // namespace

int RunHeadless(const RunOptions& options) {
    const fs::path dataDir = PrepareDataDir(options.dataDir);
    if (dataDir.empty()) {
        std::cerr << "rollgame: cannot create the user data folder '" << options.dataDir << "'\n";
        return 1;
    }
    if (!options.tracePath.empty() && !engine::Trace::Open(options.tracePath, options.traceKinds)) {
        std::cerr << "rollgame: cannot write the trace file '" << options.tracePath << "'\n";
        return 1;
    }

    engine::CrashReportFile crashReports(dataDir / "crash.log");
    engine::Log::SetCrashHook([&](engine::LogLevel level, std::string_view text) { crashReports.Record(level, text); });

    engine::WallClock::SetSimulated(options.clock ? *options.clock : engine::WallClock::Now());
    engine::Random::InitState(options.seed);
    engine::Resources::SetRoot(options.dataRoot.empty() ? fs::path(ROLL_DATA_DIR) : fs::path(options.dataRoot));
    engine::Prefs::Open(dataDir / "prefs.db");

    int status = 0;
    {
        engine::Engine engine;
        game::RegisterGameComponents(engine.components());
        engine::Trace::Emit("run", {{"op", "start"}, {"seed", options.seed}, {"scene", kStartScene},
                                    {"data_dir", dataDir.string()}});
        if (!engine::SceneManager::LoadScene(kStartScene)) {
            std::cerr << "rollgame: cannot load the start scene 'scenes/" << kStartScene << "' from "
                      << engine::Resources::Root().string() << " (see the log above)\n";
            status = 1;
        } else {
            // Frames of fixed simulated length until the time is up or the game quits.
            while (engine::Time::realtimeSinceStartupAsDouble() + options.frameDt * 0.5 < options.maxSeconds &&
                   !engine.quitDelivered()) {
                engine.Frame(options.frameDt);
            }
        }
        engine::Trace::Emit("run", {{"op", "end"}, {"status", status}, {"frames", engine::Time::frameCount()}});
        std::cerr << fmt::format("rollgame: headless run of scene {}: {} frames, {:.2f} simulated seconds; "
                                 "user data in {}\n",
                                 kStartScene, engine::Time::frameCount(),
                                 engine::Time::realtimeSinceStartupAsDouble(), dataDir.string());
    }

    engine::Prefs::Close();
    engine::Log::SetCrashHook(nullptr);
    engine::Trace::Close();
    return status;
}

}  // namespace app
