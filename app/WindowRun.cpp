#include "app/WindowRun.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/RunSession.h"
#include "app/bot/Autoplay.h"
#include "app/bot/RaceFlow.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Quality.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlDevice.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/UIConfig.h"

namespace app {
namespace {

// Seconds from the player's stop to the next race's rebuild.
constexpr double kRebuildDelay = 2.0;

}  // namespace

WindowRunResult RunInWindow(const RunOptions& options, int& status) {
    const bool screenshot = !options.screenshotPath.empty();
    engine::SdlWindow window;
    engine::SdlWindow::Options windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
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

    // Start-up quality: the frame-rate cap and resolution scale the game runs at on phones.
    engine::Quality::SetTargetFrameRate(45);
    engine::Quality::SetResolutionScale(0.7f);

    // Sound and the device's services for the length of the run; they go back to the
    // headless ones before the window closes (SdlDevice reads the window).
    struct PlatformServices {
        explicit PlatformServices(engine::SdlWindow& w) {
            engine::Audio::SetSystem(engine::OpenSdlAudio());
            engine::Device::SetBackend(std::make_unique<engine::SdlDevice>(w));
        }
        ~PlatformServices() {
            engine::Audio::SetSystem(nullptr);
            engine::Device::SetBackend(nullptr);
        }
        PlatformServices(const PlatformServices&) = delete;
        PlatformServices& operator=(const PlatformServices&) = delete;
    } services(window);

    // UI layout measures text with the fonts it is drawn with, for the length of the run.
    struct TextMeasuring {
        explicit TextMeasuring(const engine::GlRenderer& r) { engine::ui::UIConfig::SetTextMeasurer(r.textMeasurer()); }
        ~TextMeasuring() { engine::ui::UIConfig::SetTextMeasurer(nullptr); }
        TextMeasuring(const TextMeasuring&) = delete;
        TextMeasuring& operator=(const TextMeasuring&) = delete;
    } measuring(*gl);

    SessionSetup setup;
    setup.kind = "window";
    setup.defaultDataDir = engine::SdlWindow::UserDataFolder();
    setup.simulatedClock = screenshot;
    // With --autoplay the bot is the finger: it drives a scripted input source, and the
    // mouse and touch screen are not read.
    engine::ScriptedInput* botInput = nullptr;
    setup.plug = [&](engine::Engine& engine) {
        engine.SetRenderer(std::move(renderer));
        if (options.autoplay != bot::AutoplayPolicy::Off) {
            auto source = std::make_unique<engine::ScriptedInput>();
            botInput = source.get();
            engine.SetInputSource(std::move(source));
        } else {
            engine.SetInputSource(std::make_unique<engine::SdlInput>(window));
        }
    };
    status = RunSession(options, setup, [&](engine::Engine& engine) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameTimes(
            options.frameTimesPath.empty() ? nullptr : std::fopen(options.frameTimesPath.c_str(), "w"), &std::fclose);
        if (!options.frameTimesPath.empty() && !frameTimes) {
            std::cerr << "rollgame: cannot write the frame times to '" << options.frameTimesPath << "'\n";
            return 1;
        }
        // Until the race window exists, a tap while a race waits starts it, and a finished
        // race is followed by the next after a pause long enough to see where the wheel stopped.
        bot::RaceFlow flow({.rebuildDelay = kRebuildDelay, .startOnTap = botInput == nullptr});
        std::optional<bot::Autoplay> autoplay;
        if (botInput) autoplay.emplace(options.autoplay, options.seed, *botInput, flow);
        const bool raceExpected = options.scene.empty() && options.uiPreview.empty();
        engine::FramePacer pacer;
        double dt = options.frameDt;
        bool requested = false;
        bool firstFrame = true;
        while (!engine.quitDelivered()) {
            window.PollEvents(engine);
            const double now = engine::Time::realtimeSinceStartupAsDouble();
            flow.BeforeFrame(now);
            if (options.racesGiven && flow.racesFinished() >= options.races) break;
            if (autoplay) autoplay->BeforeFrame(now);
            if (screenshot && engine::Time::realtimeSinceStartupAsDouble() + options.frameDt * 0.5 >= options.screenshotAt) {
                if (!requested) gl->RequestCapture(options.screenshotPath);
                requested = true;
            }
            engine.Frame(dt);
            if (firstFrame) {
                // The race is built in the race scene's first frame.
                firstFrame = false;
                const bool racing = autoplay.has_value() || options.racesGiven;
                if (const std::string broken = bot::RaceFlow::BuildProblem(raceExpected && racing); !broken.empty()) {
                    std::cerr << "rollgame: " << broken << "\n";
                    return 1;
                }
            }
            if (requested && !gl->capturePending()) return gl->lastCaptureOk() ? 0 : 1;
            if (options.maxSecondsGiven &&
                engine::Time::realtimeSinceStartupAsDouble() + options.frameDt * 0.5 >= options.maxSeconds) {
                break;
            }
            if (frameTimes) std::fprintf(frameTimes.get(), "%.6f\n", pacer.SinceLast());
            // Screenshots run on fixed simulated frames as fast as they draw; play runs on
            // real time, capped.
            const double real = pacer.Wait(screenshot ? 0 : engine::Quality::targetFrameRate());
            if (!screenshot) dt = real;
        }
        return 0;
    });
    return WindowRunResult::Done;
}

}  // namespace app
