// rollgame: parses the command line and runs the game. The window backend is not built
// yet, so every run is headless for now; without --headless the run says so.
#include <iostream>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    app::RunOptions& options = *parsed.options;
    if (!options.headless) {
        std::cerr << "rollgame: this build has no window backend yet; running headless\n";
        options.headless = true;
    }
    return app::RunHeadless(options);
}
