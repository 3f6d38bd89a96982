#pragma once
// A run of the game in an SDL2 window with the OpenGL renderer: real frame time capped at
// the game's frame rate, or fixed simulated frames when a screenshot is asked for (so the
// picture is the same every time).
#include "app/CommandLine.h"

namespace app {

enum class WindowRunResult { Done, NoWindow };

// Runs the game in a window. NoWindow (with the reason on standard error) when no window
// can be opened, so the caller can fall back to a headless run; `status` is the exit
// status otherwise.
WindowRunResult RunInWindow(const RunOptions& options, int& status);

}  // namespace app
