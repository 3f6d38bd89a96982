// rollgame: parses the command line and runs the game, in a window unless --headless is
// given or no window can be opened (then it says so and runs headless).
#include <csignal>
#include <iostream>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "app/ProcessClock.h"
#include "app/WindowModule.h"

int main(int argc, char** argv) {
    app::SecondsSinceProcessStart();  // the start-up lines' clock, from here where the system cannot say
#ifdef SIGPIPE
    // A trace piped into a reader that has gone (`rollgame --trace - | head`) is then a write
    // error the run reports, rather than a signal that ends it without a word.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    app::RunOptions& options = *parsed.options;
    if (!options.headless) {
        int status = 0;
        if (app::RunInWindowModule(options, status) == app::WindowRunResult::Done) return status;
        if (!options.screenshotPath.empty()) {
            std::cerr << "rollgame: --screenshot needs a window; no screenshot written\n";
            return 1;
        }
        std::cerr << "rollgame: running headless instead\n";
        options.headless = true;
    }
    return app::RunHeadless(options);
}
