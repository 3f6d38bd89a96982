#include "app/WindowRun.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/LateAudio.h"
#include "app/MemoryTrim.h"
#include "app/StartupMarks.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/device/Device.h"
#include "engine/render/Quality.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlDevice.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/UIConfig.h"
#include "game/session/Script.h"
#include "game/session/ScriptRunner.h"
#include "game/session/Session.h"
#include "game/session/bot/Autoplay.h"
#include "game/session/bot/RaceFlow.h"

namespace app {
namespace {

// Frames until the game quits, the races are done, the screenshot is written or the time
// given is up: real frame time capped at the game's frame rate, or fixed simulated frames
// for a screenshot; each frame's work time goes to `frameTimes` when given. Returns the
// exit status.
int Frames(const RunOptions& options, session::Session& game, engine::SdlWindow& window, engine::GlRenderer& gl,
           std::FILE* frameTimes) {
    const bool screenshot = !options.screenshotPath.empty();
    engine::Engine& engine = game.engine();
    bot::RaceFlow& flow = *game.flow();
    bot::Autoplay* autoplay = game.autoplay();
    session::ScriptRunner* runner = game.script();
    engine::FramePacer pacer;
    double dt = options.frameDt;
    bool requested = false;
    while (!engine.quitDelivered()) {
        window.PollEvents(engine);
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        flow.BeforeFrame(now);
        if (options.racesGiven && flow.racesFinished() >= options.races) break;
        if (runner && !runner->finished()) {
            // A script plays the window as it plays a headless run; once it is done the game
            // goes on (until the screenshot, the time given or the player's quit).
            runner->BeforeFrame(now);
            if (!runner->failure().empty()) {
                std::cerr << "rollgame: " << runner->failure() << "\n";
                return 1;
            }
        }
        if (autoplay) autoplay->BeforeFrame(now);
        if (screenshot && engine::Time::realtimeSinceStartupAsDouble() + options.frameDt * 0.5 >= options.screenshotAt) {
            if (!requested) gl.RequestCapture(options.screenshotPath);
            requested = true;
        }
        game.Frame(dt);
        if (!game.buildProblem().empty()) {
            std::cerr << "rollgame: " << game.buildProblem() << "\n";
            return 1;
        }
        if (!engine::Trace::WriteProblem().empty()) return 1;  // said by Finish
        if (requested && !gl.capturePending()) return gl.lastCaptureOk() ? 0 : 1;
        if (options.maxSecondsGiven &&
            engine::Time::realtimeSinceStartupAsDouble() + options.frameDt * 0.5 >= options.maxSeconds) {
            break;
        }
        if (frameTimes && std::fprintf(frameTimes, "%.6f\n", pacer.SinceLast()) < 0) return 1;  // said by Loop
        // Screenshots run on fixed simulated frames as fast as they draw; play runs on
        // real time, capped.
        const double real = pacer.Wait(screenshot ? 0 : engine::Quality::targetFrameRate());
        if (!screenshot) dt = real;
    }
    return 0;
}

// The frames, with the frame times file open for their length; a file that could not be
// written in full (a full disk) fails the run, naming it.
int Loop(const RunOptions& options, session::Session& game, engine::SdlWindow& window, engine::GlRenderer& gl) {
    if (options.frameTimesPath.empty()) return Frames(options, game, window, gl, nullptr);
    std::FILE* frameTimes = std::fopen(options.frameTimesPath.c_str(), "w");
    if (!frameTimes) {
        std::cerr << "rollgame: cannot write the frame times to '" << options.frameTimesPath << "'\n";
        return 1;
    }
    int status = Frames(options, game, window, gl, frameTimes);
    const bool written = !std::ferror(frameTimes);
    if (std::fclose(frameTimes) != 0 || !written) {
        std::cerr << "rollgame: cannot write the frame times to '" << options.frameTimesPath << "'\n";
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace

WindowRunResult RunInWindow(const RunOptions& options, int& status) {
    engine::SdlWindow window;
    engine::SdlWindow::Options windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    windowOptions.glEs = options.glEs;
    std::string problem;
    if (!window.Open(windowOptions, problem)) {
        std::cerr << "rollgame: cannot open a window (" << problem << ")\n";
        return WindowRunResult::NoWindow;
    }
    auto renderer = std::make_unique<engine::GlRenderer>(window);
    if (!renderer->Init(problem)) {
        std::cerr << "rollgame: the renderer cannot start: " << problem << "\n";
        return WindowRunResult::NoWindow;
    }
    engine::GlRenderer* gl = renderer.get();
    std::cerr << "rollgame: " << options.windowWidth << "x" << options.windowHeight << " window, "
              << window.DescribeGl() << "\n";

    session::SessionDescription description = DescribeSession(options, true);
    if (!options.scriptPath.empty()) {
        std::string error;
        description.script = session::ReadScript(options.scriptPath, error);
        if (!description.script) {
            std::cerr << "rollgame: " << error << "\n";
            status = 1;
            return WindowRunResult::Done;
        }
        description.scriptFile = options.scriptPath;
    }
    if (options.dataDir.empty()) {
        const std::string folder = engine::SdlWindow::UserDataFolder();
        if (!folder.empty()) {
            description.userData = session::UserData::Folder;
            description.userDataDir = folder;
        }
    }
    // The window's platform for the length of the session: the renderer, sound, the
    // device's services and text measuring with the fonts the UI is drawn with; the mouse
    // and touch screen unless a bot is the finger. All go back to the headless ones once
    // the engine is gone (SdlDevice reads the window).
    // The sound device opens once start-up is over (or when a sound is asked for sooner); then
    // the memory that loading and the shader compiler freed goes back to the system, and
    // what frames free from then on is kept for the next.
    const bool raceExpected =
        description.startScenes == session::StartScenes::Game && description.uiPreview.empty();
    LateAudio* audio = nullptr;
    auto startedUp = [&audio] {
        if (audio) audio->Open();
        ReturnFreedMemory();
        // Each frame the GL driver allocates and frees a few megabytes: keep up to 16 MB of
        // it for the next frame (about 100 page faults a frame fewer, no more resident).
        KeepFreedMemoryForReuse(16 << 20);
    };
    session::PlatformHooks hooks;
    hooks.plug = [&](engine::Engine& engine) {
        // The game's start-up object sets the frame-rate cap and resolution scale the game runs
        // at on phones; a run without start-up (another scene, the UI previewer) runs the same.
        if (description.startScenes != session::StartScenes::Game) {
            engine::Quality::SetTargetFrameRate(45);
            engine::Quality::SetResolutionScale(0.7f);
        }
        auto lateAudio = std::make_unique<LateAudio>([] { return engine::OpenSdlAudio(); });
        audio = lateAudio.get();
        engine::Audio::SetSystem(std::move(lateAudio));
        engine::Device::SetBackend(std::make_unique<engine::SdlDevice>(window));
        engine::ui::UIConfig::SetTextMeasurer(gl->textMeasurer());
        engine.SetRenderer(std::make_unique<StartupMarks>(std::move(renderer), raceExpected, startedUp));
    };
    hooks.unplug = [&audio] {
        engine::ui::UIConfig::SetTextMeasurer(nullptr);
        audio = nullptr;
        engine::Audio::SetSystem(nullptr);
        engine::Device::SetBackend(nullptr);
    };
    hooks.playerInput = [&window] { return std::make_unique<engine::SdlInput>(window); };

    session::Session game(std::move(description), std::move(hooks));
    if (!game.problem().empty()) {
        std::cerr << "rollgame: " << game.problem() << "\n";
        if (game.problemStatus() == 2) std::cerr << "(run rollgame --help for the options)\n";
        status = game.problemStatus();
    } else {
        // The loaded scene goes up at once, before the first frame builds the race: the window
        // shows the race scene's sky and scenery instead of nothing while the track is made.
        game.engine().renderer()->Render();
        status = Loop(options, game, window, *gl);
    }
    status = game.Finish(status, "window");
    return WindowRunResult::Done;
}

}  // namespace app

// The window module's entry point, looked up by name when rollgame loads the module
// (app/WindowModule.cpp): 0 when the run was done (`status` set), 1 when no window opened.
extern "C" __attribute__((visibility("default"))) int rollgame_run_in_window(const app::RunOptions* options,
                                                                            int* status) {
    return app::RunInWindow(*options, *status) == app::WindowRunResult::Done ? 0 : 1;
}
