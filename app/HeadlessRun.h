#pragma once
// A run of the game without a window, on simulated time: the harness that bots, tests,
// benchmarks and CI stand on.
#include "app/CommandLine.h"

namespace app {

// Runs the game as `options` say and returns the process exit status
// (0 done as asked, 1 on an error, named on standard error).
int RunHeadless(const RunOptions& options);

}  // namespace app
