// roll_validate: checks the packaged game data and prints one line per problem,
// "FILE: position: problem", then a one-line summary. Exit status 0 when the content is
// clean, 1 when any problem was found, 2 on bad arguments.
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "tools/validate/ContentValidator.h"

int main(int argc, char** argv) {
    CLI::App cli{"Checks the packaged game data (templates, scenes, tuning, skins, track pieces, levels, AI paths)"};
    std::string dataRoot = ROLL_DATA_DIR;
    cli.add_option("--data-root", dataRoot, "Packaged data folder (default: the data/ folder of the build)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }

    // Every problem is printed below as a fault line; keep the console log out of the way.
    engine::Log::SetConsoleLevel(engine::LogLevel::Assert);
    const validate::ValidationReport report = validate::ValidateContent(dataRoot);
    for (const std::string& fault : report.faults) std::cout << fault << "\n";
    std::cout << report.Summary() << std::endl;
    return report.ok() ? 0 : 1;
}
