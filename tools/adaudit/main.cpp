// roll_adaudit: the ad-policy audit of a run trace (rollgame --trace FILE). Prints every
// breach with its time, the rule and a one-line reason, then a summary table; with --png
// draws the run's timeline.
//   roll_adaudit run.jsonl --png adaudit.png
//   roll_adaudit run.jsonl --config data/cfg/AdCfg.json --reset-after-video on
// Exit status 0 when no rule is broken, 1 when one is, 2 when the trace, a configuration or
// an argument cannot be read or an output cannot be written (the message names the file and
// the line).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "tools/adaudit/AdAudit.h"
#include "tools/adaudit/AdAuditPicture.h"

namespace {

// An empty file counts as read: inserting no characters sets the fail bit of `all`, not of `in`,
// so the result is true with an empty text. When the file cannot be opened, `text` keeps its old
// value.
bool Slurp(const std::string& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

// A total of 0 means the size is unknown; the percentage is then left out, which also avoids
// dividing by zero. The shift by 20 rounds down to whole MiB while the percentage uses the bytes:
// 1572864 of 3145728 prints as 1 MiB of 3 MiB (50 %).
void ShowProgress(std::uint64_t done, std::uint64_t total, void*) {
    if (total > 0) {
        std::cerr << fmt::format("roll_adaudit: {} MiB of {} MiB read ({:.0f} %)\n", done >> 20, total >> 20,
                                 100.0 * static_cast<double>(done) / static_cast<double>(total));
    } else {
        std::cerr << fmt::format("roll_adaudit: {} MiB read\n", done >> 20);
    }
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    CLI::App app{"roll_adaudit: checks a run trace against the rules for interstitials and rewarded videos"};
    std::string trace;
    std::string config;
    std::string remote;
    std::string resetAfterVideo;
    std::string out;
    std::string png;
    // Filled in stages: parsing writes startSeconds straight into it, then a configuration file is
    // read into it, then --reset-after-video is applied. It must be complete before the auditor is
    // built from it.
    adaudit::Policy policy;
    app.add_option("trace", trace, "the run trace (rollgame --trace FILE; - for standard input)")->required();
    app.add_option("--config", config, "the ad configuration the run used (e.g. data/cfg/AdCfg.json), instead of the trace's");
    app.add_option("--remote-config", remote, "the remote values file the run used; its Ad_Cfg_V6 is the configuration");
    app.add_option("--reset-after-video", resetAfterVideo, "on or off: whether a closed video restarts the interstitial cooldowns "
                                                           "(default: the trace's country flag)")
        ->check(CLI::IsMember({"on", "off"}));
    app.add_option("--start-seconds", policy.startSeconds, "the first seconds of a run that no interstitial may take (default 30)")
        ->check(CLI::Range(0.0, 1e7));
    app.add_option("--out", out, "write the summary table here instead of standard output");
    app.add_option("--png", png, "draw the timeline into this PNG file");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help prints and ends well; a bad argument is named and exits 2, as bad input does.
        const int printed = app.exit(e);
        // CLI11 has its own non-zero codes for bad arguments. They are folded into 2, because 1 is
        // taken for a broken rule.
        return printed == 0 ? 0 : 2;
    }

    if (!config.empty() && !remote.empty()) {
        std::cerr << "roll_adaudit: give --config or --remote-config, not both\n";
        return 2;
    }
    // At most one of the two names is set here, so one reader runs at most; the address of the
    // string tells which.
    for (const std::string* file : {&config, &remote}) {
        if (file->empty()) continue;
        std::string text;
        std::string problem;
        if (!Slurp(*file, text)) {
            std::cerr << "roll_adaudit: cannot read '" << *file << "'\n";
            return 2;
        }
        const bool read = file == &config ? adaudit::ReadConfig(text, *file, policy, problem)
                                          : adaudit::ReadRemoteValues(text, *file, policy, problem);
        if (!read) {
            std::cerr << "roll_adaudit: " << problem << "\n";
            return 2;
        }
    }
    // Applied after the configuration is read, so the command line has the last word on this
    // field. Without the option the field stays as it was.
    if (!resetAfterVideo.empty()) policy.resetAfterVideo = resetAfterVideo == "on";

    adaudit::Auditor auditor(policy);
    std::string problem;
    bool read = false;
    if (trace == "-") {
        // Standard input has no known size, so the total is 0 and progress shows only the MiB
        // read.
        read = adaudit::Read(std::cin, "standard input", auditor, problem, {.total = 0, .report = ShowProgress});
    } else {
        std::ifstream in(trace, std::ios::binary);
        if (!in) {
            std::cerr << "roll_adaudit: cannot read '" << trace << "'\n";
            return 2;
        }
        // With an error code, file_size does not throw. A size that cannot be had costs only the
        // percentage: the trace is still read, with 0 as its total instead of the error value
        // file_size returns.
        std::error_code error;
        const std::uintmax_t size = fs::file_size(trace, error);
        read = adaudit::Read(in, trace, auditor, problem, {.total = error ? 0u : static_cast<std::uint64_t>(size), .report = ShowProgress});
    }
    // A failed read ends here, before Finish, so no breaches or table are printed for a trace that
    // was only partly read.
    if (!read) {
        std::cerr << "roll_adaudit: " << problem << "\n";
        return 2;
    }
    const adaudit::Audit audit = auditor.Finish();

    // Breaches go to standard output even with --out, which moves only the table. Notes, progress
    // and the count line go to standard error, so they stay out of piped results.
    for (const adaudit::Breach& breach : audit.breaches) {
        std::cout << fmt::format("breach at {:.3f} s [{}]: {}\n", breach.t, adaudit::RuleName(breach.rule), breach.reason);
    }
    for (const std::string& note : audit.notes) std::cerr << "roll_adaudit: note: " << note << "\n";
    std::cerr << fmt::format("roll_adaudit: {}: {} races, {} interstitials, {} videos, {} rewards, {} breaches\n",
                             trace == "-" ? "standard input" : trace, audit.races.size(), audit.interstitials.size(),
                             audit.videos.size(), audit.rewards, audit.breaches.size());
    const std::string table = adaudit::Table(audit);
    if (out.empty()) {
        std::cout << table;
    } else {
        std::ofstream file(out);
        file << table;
        // The flush pushes buffered text to the file before the check, so a full disk is noticed
        // here. A file that could not be opened also ends up here, since its stream has been in a
        // failed state from the start.
        if (!file.flush()) {
            std::cerr << "roll_adaudit: cannot write '" << out << "'\n";
            return 2;
        }
    }
    // The picture is drawn only when --png is given. A failed write returns 2 even if breaches
    // were found, so 1 also means that the requested outputs were written.
    if (!png.empty() && !adaudit::WritePng(adaudit::Draw(audit), png, problem)) {
        std::cerr << "roll_adaudit: " << problem << "\n";
        return 2;
    }
    return audit.breaches.empty() ? 0 : 1;
}
