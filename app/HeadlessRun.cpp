#include "app/HeadlessRun.h"

#include <iostream>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/session/Script.h"
#include "game/session/ScriptRunner.h"
#include "game/session/Session.h"
#include "game/session/bot/Autoplay.h"
#include "game/session/bot/RaceFlow.h"

namespace app {
namespace {

// Frames of fixed simulated length until the time is up, the races are done, the script is
// done or the game quits; returns the exit status.
int Loop(const RunOptions& options, session::Session& game) {
    bot::RaceFlow& flow = *game.flow();
    session::ScriptRunner* runner = game.script();
    bot::Autoplay* autoplay = game.autoplay();
    // A run that races ends after --races finished races: when a bot plays, when --races
    // is given, or when no script says when to stop.
    const bool racing = autoplay != nullptr || options.racesGiven;
    const bool racesEndRun = racing || !runner;
    engine::Engine& engine = game.engine();

    // A finished script gets one more frame, so that what its last steps queued (a
    // release, a quit) reaches the game.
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
                game.Frame();
                return 0;
            }
        }
        if (autoplay) autoplay->BeforeFrame(now);
        game.Frame();
        // A trace that can no longer be written ends the run at once (Finish says why).
        if (!engine::Trace::WriteProblem().empty()) return 1;
        if (!game.buildProblem().empty()) {
            std::cerr << "rollgame: " << game.buildProblem() << "\n";
            return 1;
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
}

}  // namespace

int RunHeadless(const RunOptions& options) {
    session::SessionDescription description = DescribeSession(options, false);
    if (!options.scriptPath.empty()) {
        std::string error;
        description.script = session::ReadScript(options.scriptPath, error);
        if (!description.script) {
            std::cerr << "rollgame: " << error << "\n";
            return 1;
        }
        description.scriptFile = options.scriptPath;
    }
    session::Session game(std::move(description));
    int status = 0;
    if (!game.problem().empty()) {
        std::cerr << "rollgame: " << game.problem() << "\n";
        if (game.problemStatus() == 2) std::cerr << "(run rollgame --help for the options)\n";
        status = game.problemStatus();
    } else {
        status = Loop(options, game);
    }
    return game.Finish(status, "headless");
}

}  // namespace app
