#include "app/HeadlessRun.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"
#include "engine/resources/Resources.h"
#include "engine/services/CrashReportFile.h"
#include "engine/storage/Prefs.h"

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

    engine::Trace::Emit("run", {{"op", "start"}, {"seed", options.seed}, {"data_dir", dataDir.string()}});
    double time = 0.0;
    std::int64_t frames = 0;
    while (time + 1e-9 < options.maxSeconds) {
        time += options.frameDt;
        ++frames;
        engine::Trace::SetFrameInfo(time, frames);
    }
    engine::Trace::Emit("run", {{"op", "end"}, {"frames", frames}, {"seconds", time}});

    engine::Prefs::Close();
    engine::Log::SetCrashHook(nullptr);
    engine::Trace::Close();
    std::cerr << fmt::format("rollgame: headless run: {} frames, {:.2f} simulated seconds; user data in {}\n",
                             frames, time, dataDir.string());
    return 0;
}

}  // namespace app
