#pragma once
// What every run of the game shares, headless or in a window: the user data folder, the
// trace, the crash log, the clock, the seed, the packaged data, stored settings, an engine
// with every component type registered and the start scene loaded. The caller's loop runs
// the frames.
#include <functional>
#include <string>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}

namespace app {

struct SessionSetup {
    std::string kind;              // "headless" or "window", for the closing line
    std::string defaultDataDir;    // user data folder when --data-dir is not given ("" = a fresh temporary one)
    bool simulatedClock = true;    // wall clock advances with simulated time only
    // Plugs systems into the engine before the start scene loads (the renderer).
    std::function<void(engine::Engine&)> plug;
};

// Runs `loop` on a fully set-up engine and returns the exit status: 1 when the set-up or
// the start scene fails (named on standard error), else what `loop` returns.
int RunSession(const RunOptions& options, const SessionSetup& setup, const std::function<int(engine::Engine&)>& loop);

}  // namespace app
