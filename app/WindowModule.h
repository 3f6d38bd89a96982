#pragma once
// The window run lives in a module of its own (rollgame_window.so, beside the executable)
// with SDL and its libraries, loaded only when a window is asked for: a headless run does
// not pay for loading them.
#include "app/CommandLine.h"
#include "app/WindowRun.h"

namespace app {

// Loads the window module and runs the game in a window as RunInWindow does. NoWindow
// (with the reason on standard error) when the module cannot be loaded either.
WindowRunResult RunInWindowModule(const RunOptions& options, int& status);

}  // namespace app
