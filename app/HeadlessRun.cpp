#include "app/HeadlessRun.h"

#include "app/RunSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace app {

int RunHeadless(const RunOptions& options) {
    SessionSetup setup;
    setup.kind = "headless";
    return RunSession(options, setup, [&](engine::Engine& engine) {
        // Frames of fixed simulated length until the time is up or the game quits.
        while (engine::Time::realtimeSinceStartupAsDouble() + options.frameDt * 0.5 < options.maxSeconds &&
               !engine.quitDelivered()) {
            engine.Frame(options.frameDt);
        }
        return 0;
    });
}

}  // namespace app
