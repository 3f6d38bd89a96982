// roll_airecord: records the AI path files. For each level a headless race with a fresh
// profile, the path recorder started with the race and a bot that plays like a person;
// the recorder writes <out>/LevelData/Ai/{level}_1.json. The opponents race empty stand-in
// paths, so the files already in the data folder never change a recording: the same data
// and seed give the same files. One line per level, then a summary. Exit status 0 when every level was recorded, 1 when one failed, 2 on bad
// arguments.
//   roll_airecord --levels 1-49 --seed 1          (writes into the data folder itself)
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "tools/airecord/AiRecorder.h"
#include "tools/airecord/NumberList.h"

int main(int argc, char** argv) {
    CLI::App cli{"Records AI path files: a person-like bot races each level while the path recorder notes its presses"};
    std::string dataRoot = ROLL_DATA_DIR;
    std::string out;
    std::string levelsText = "1-49";
    std::uint64_t seed = 1;
    double maxSeconds = 300.0;
    cli.add_option("--data-root", dataRoot, "Packaged data folder the races are built from (default: the build's data/)");
    cli.add_option("--out", out, "Folder the recorder writes LevelData/Ai/ under (default: the data root)");
    cli.add_option("--levels", levelsText, "Levels to record, e.g. 1-49 or 1,4,10-12 (default 1-49)");
    cli.add_option("--seed", seed, "Run seed: the races and the bot's slips are drawn from it (default 1)");
    cli.add_option("--max-seconds", maxSeconds, "Simulated seconds a race may take (default 300)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    std::string problem;
    const auto levels = racetools::ParseNumberList(levelsText, 1, 9999, problem);
    if (!levels) {
        std::cerr << "roll_airecord: --levels " << problem << "\n";
        return 2;
    }
    if (out.empty()) out = dataRoot;

    // A level the race cannot use is named below; the game's own warnings stay out of the way.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    int failed = 0;
    for (int level : *levels) {
        racetools::RecordSetup setup;
        setup.dataRoot = dataRoot;
        setup.outRoot = out;
        setup.level = level;
        setup.seed = seed;
        setup.maxSeconds = maxSeconds;
        const racetools::Recording recording = racetools::RecordLevel(setup);
        if (!recording.problem.empty()) {
            ++failed;
            std::cout << fmt::format("level {}: FAILED: {}\n", level, recording.problem);
            continue;
        }
        const auto& r = recording.result;
        const auto& c = recording.counts;
        std::cout << fmt::format(
            "level {}: {} steps, rank {}, slot {}, {:.2f} s; {} presses, {} late and {} missed releases, "
            "{} early presses -> {}\n",
            level, recording.path.lstAllStep.size(), r.rank, r.slot, r.time, c.presses, c.lateReleases,
            c.missedReleases, c.earlyPresses, recording.file.string());
    }
    std::cout << fmt::format("roll_airecord: {} of {} levels recorded (seed {})\n", levels->size() - failed,
                             levels->size(), seed)
              << std::flush;
    return failed == 0 ? 0 : 1;
}
