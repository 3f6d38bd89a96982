#include "app/HeadlessRun.h"

#include <iostream>
#include <memory>
#include <optional>

#include "app/RunSession.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"

namespace app {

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

        // Frames of fixed simulated length until the time is up, the script is done or the
        // game quits. A finished script gets one more frame, so that what its last steps
        // queued (a release, a quit) reaches the game.
        while (engine::Time::realtimeSinceStartupAsDouble() + options.frameDt * 0.5 < options.maxSeconds &&
               !engine.quitDelivered()) {
            if (runner) {
                runner->BeforeFrame(engine::Time::realtimeSinceStartupAsDouble());
                if (!runner->failure().empty()) {
                    std::cerr << "rollgame: " << runner->failure() << "\n";
                    return 1;
                }
                if (runner->finished()) {
                    engine.Frame(options.frameDt);
                    return 0;
                }
            }
            engine.Frame(options.frameDt);
        }
        if (runner && !runner->finished() && !engine.quitDelivered()) {
            std::cerr << "rollgame: --max-seconds reached before the script ended, at " << runner->Position() << "\n";
            return 1;
        }
        return 0;
    });
}

}  // namespace app
