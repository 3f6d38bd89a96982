#include "app/HeadlessRun.h"

#include <iostream>
#include <memory>
#include <optional>

#include "app/RunSession.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "app/bot/Autoplay.h"
#include "app/bot/RaceFlow.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"

namespace app {
namespace {

// Seconds from the player's stop to the next race's rebuild: the result window's moment.
constexpr double kRebuildDelay = 1.0;

}  // namespace

int RunHeadless(const RunOptions& options) {
    std::optional<std::vector<ScriptStep>> script;
    if (!options.scriptPath.empty()) {
        std::string error;
        script = ReadScript(options.scriptPath, error);
        if (!script) {
            std::cerr << "rollgame: " << error << "\n";
            return 1;
        }
    }

    engine::ScriptedInput* input = nullptr;
    SessionSetup setup;
    setup.kind = "headless";
    setup.plug = [&input](engine::Engine& engine) {
        auto source = std::make_unique<engine::ScriptedInput>();
        input = source.get();
        engine.SetInputSource(std::move(source));
    };
    return RunSession(options, setup, [&](engine::Engine& engine) {
        std::optional<ScriptRunner> runner;
        if (script) runner.emplace(std::move(*script), options.scriptPath, engine, *input);
        bot::RaceFlow flow({.rebuildDelay = kRebuildDelay, .startOnTap = false});
        std::optional<bot::Autoplay> autoplay;
        if (options.autoplay != bot::AutoplayPolicy::Off) autoplay.emplace(options.autoplay, options.seed, *input, flow);
        // A run that races ends after --races finished races: when a bot plays, when --races
        // is given, or when no script says when to stop.
        const bool racing = autoplay.has_value() || options.racesGiven;
        const bool racesEndRun = racing || !runner;
        const bool raceExpected = options.scene.empty() && options.uiPreview.empty();

        // Frames of fixed simulated length until the time is up, the races are done, the
        // script is done or the game quits. A finished script gets one more frame, so that
        // what its last steps queued (a release, a quit) reaches the game.
        bool firstFrame = true;
        while (engine::Time::realtimeSinceStartupAsDouble() + options.frameDt * 0.5 < options.maxSeconds &&
               !engine.quitDelivered()) {
            const double now = engine::Time::realtimeSinceStartupAsDouble();
            flow.BeforeFrame(now);
            if (racesEndRun && flow.racesFinished() >= options.races) return 0;
            if (runner) {
                runner->BeforeFrame(now);
                if (!runner->failure().empty()) {
                    std::cerr << "rollgame: " << runner->failure() << "\n";
                    return 1;
                }
                if (runner->finished()) {
                    engine.Frame(options.frameDt);
                    return 0;
                }
            }
            if (autoplay) autoplay->BeforeFrame(now);
            engine.Frame(options.frameDt);
            if (firstFrame) {
                // The race is built in the race scene's first frame.
                firstFrame = false;
                if (const std::string problem = bot::RaceFlow::BuildProblem(raceExpected && racing); !problem.empty()) {
                    std::cerr << "rollgame: " << problem << "\n";
                    return 1;
                }
            }
        }
        if (runner && !runner->finished() && !engine.quitDelivered()) {
            std::cerr << "rollgame: --max-seconds reached before the script ended, at " << runner->Position() << "\n";
            return 1;
        }
        if (racing && !engine.quitDelivered() && flow.racesFinished() < options.races) {
            std::cerr << "rollgame: --max-seconds reached after " << flow.racesFinished() << " of " << options.races
                      << " races\n";
            return 1;
        }
        return 0;
    });
}

}  // namespace app
