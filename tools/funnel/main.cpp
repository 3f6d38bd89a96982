// roll_funnel: the play funnel of the local analytics files. Reads the analytics files of a
// user data folder (or the files named), prints the funnel table (Markdown) to standard
// output or --out, and with --png draws the funnel as a picture.
//   roll_funnel --data-dir ~/.local/share/roll --png funnel.png
//   roll_funnel analytics.1.jsonl analytics.jsonl --out funnel.md
// Lines that are not events are skipped and named on standard error. Exit status 0 when
// the table was written, 1 when no file could be read or an output could not be written,
// 2 on bad arguments.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "tools/funnel/Funnel.h"
#include "tools/funnel/FunnelPicture.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    CLI::App app{"roll_funnel: starts, ends, rewards, videos watched and interstitials per level, from the analytics files"};
    std::string dataDir;
    std::vector<std::string> files;
    std::string out;
    std::string png;
    app.add_option("--data-dir", dataDir, "user data folder whose analytics.1.jsonl and analytics.jsonl are read");
    app.add_option("files", files, "analytics files, oldest first (instead of --data-dir)");
    app.add_option("--out", out, "write the table here instead of standard output");
    app.add_option("--png", png, "draw the funnel into this PNG file");
    CLI11_PARSE(app, argc, argv);

    std::vector<fs::path> inputs(files.begin(), files.end());
    if (!dataDir.empty()) {
        if (!inputs.empty()) {
            std::cerr << "roll_funnel: give --data-dir or files, not both\n";
            return 2;
        }
        inputs = funnel::FilesIn(dataDir);
        if (inputs.empty()) {
            std::cerr << "roll_funnel: no analytics file in '" << dataDir << "'\n";
            return 1;
        }
    }
    if (inputs.empty()) {
        std::cerr << "roll_funnel: give --data-dir DIR or the analytics files\n";
        return 2;
    }

    funnel::Funnel result;
    for (const fs::path& path : inputs) {
        std::ifstream in(path);
        if (!in) {
            std::cerr << "roll_funnel: cannot read '" << path.string() << "'\n";
            return 1;
        }
        funnel::Read(in, path.string(), result);
    }
    for (const std::string& problem : result.problems) std::cerr << "roll_funnel: skipped " << problem << "\n";

    const std::string table = funnel::Table(result);
    if (out.empty()) {
        std::cout << table;
    } else {
        std::ofstream file(out);
        file << table;
        if (!file.flush()) {
            std::cerr << "roll_funnel: cannot write '" << out << "'\n";
            return 1;
        }
    }
    if (!png.empty()) {
        std::string problem;
        if (!funnel::WritePng(funnel::Draw(result), png, problem)) {
            std::cerr << "roll_funnel: " << problem << "\n";
            return 1;
        }
    }
    return 0;
}
