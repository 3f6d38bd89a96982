#include "app/WindowRun.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/RunSession.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/render/Quality.h"
#include "engine/sdl/FramePacer.h"
#include "engine/sdl/GlRenderer.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlDevice.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/UIConfig.h"

namespace app {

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
    setup.plug = [&](engine::Engine& engine) {
        engine.SetRenderer(std::move(renderer));
        engine.SetInputSource(std::make_unique<engine::SdlInput>(window));
    };
    status = RunSession(options, setup, [&](engine::Engine& engine) {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameTimes(
            options.frameTimesPath.empty() ? nullptr : std::fopen(options.frameTimesPath.c_str(), "w"), &std::fclose);
        if (!options.frameTimesPath.empty() && !frameTimes) {
            std::cerr << "rollgame: cannot write the frame times to '" << options.frameTimesPath << "'\n";
            return 1;
        }
        engine::FramePacer pacer;
        double dt = options.frameDt;
        bool requested = false;
        while (!engine.quitDelivered()) {
            window.PollEvents(engine);
            if (screenshot && engine::Time::realtimeSinceStartupAsDouble() + options.frameDt * 0.5 >= options.screenshotAt) {
                if (!requested) gl->RequestCapture(options.screenshotPath);
                requested = true;
            }
            engine.Frame(dt);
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
