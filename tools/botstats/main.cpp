// roll_botstats: races every policy x seed x level headless, plays a campaign per policy x
// seed (one profile through the campaign levels in order, buying upgrades as the policy
// does), and writes the bot result table (Markdown) that designers read before calling
// levels done, with a picture of the campaign's win rate per band (PNG beside it). Races
// run in worker processes side by side (--jobs), one race at a time in each; progress goes
// to standard error. The report holds no date or timing: the same data and options give
// the same file.
//   roll_botstats --levels 1-50 --seeds 1-10 --policies none,hold,smart,random --out docs/bot-results.md
// Exit status 0 when the report was written, 1 when a race could not be built or a worker
// failed, 2 on bad arguments.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/session/bot/AdsChoice.h"
#include "tools/airecord/NumberList.h"
#include "tools/botstats/BotStats.h"
#include "tools/botstats/Campaign.h"
#include "tools/botstats/CampaignPicture.h"
#include "tools/botstats/CampaignReport.h"
#include "tools/botstats/EconomyReport.h"
#include "tools/botstats/RaceRunner.h"
#include "tools/botstats/WorkerPool.h"

namespace {

namespace fs = std::filesystem;

// The list defaults stay text because one string serves three uses: it is parsed below, handed
// unchanged to the workers, and printed in the report's command line.
constexpr const char* kDefaultLevels = "1-50";
constexpr const char* kDefaultSeeds = "1-10";
constexpr const char* kDefaultPolicies = "none,hold,smart,random";
// These two limits, and the campaign defaults below, are also compared with the values in use when
// the report's command line is built, so a new default changes which options that line names.
constexpr double kDefaultMaxSeconds = 120.0;
constexpr double kDefaultStallSeconds = 10.0;
constexpr const char* kDefaultCampaignLevels = "1-50";
constexpr int kDefaultRaceCap = 200;
constexpr const char* kDefaultAds = "skip,watch";

// `path` as the report names it: relative to the source tree when inside it.
std::string Shown(const fs::path& path) {
    // Both paths are made absolute and canonical first, so a relative option or a link compares
    // properly with the source tree. The weak form accepts a path whose last parts do not exist
    // yet, as on the first run, when the report has not been written.
    std::error_code ec;
    const fs::path absolute = fs::weakly_canonical(fs::absolute(path), ec);
    const fs::path source = fs::weakly_canonical(ROLL_SOURCE_DIR, ec);
    const fs::path relative = absolute.lexically_relative(source);
    // A relative path that starts with ".." leaves the source tree, and an empty one means no
    // relation was found; both fall back to the path as given. Inside the tree,
    // SOURCE/docs/bot-results.md becomes docs/bot-results.md, so the report does not depend on
    // where the tree lies.
    if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    return path.generic_string();
}

// Runs the given race tasks and campaigns here, one after another, appending result lines
// to `out` (a worker) or collecting them.
int RunHere(const std::vector<botstats::RaceTask>& tasks, const std::vector<botstats::CampaignTask>& campaigns,
            const botstats::RunSettings& settings, const botstats::CampaignSettings& campaignSettings,
            botstats::Gathered& results, std::ostream* out) {
    // Stops at the first race that fails and returns 1, which main hands on as the exit status;
    // lines already written to `out` stay there.
    for (const botstats::RaceTask& task : tasks) {
        std::string problem;
        const auto race = botstats::RunRace(task, settings, problem);
        if (!race) {
            std::cerr << fmt::format("roll_botstats: policy {} seed {} level {}: {}\n", task.policy, task.seed,
                                     task.level, problem);
            return 1;
        }
        // Flushed after every race because the parent reads the file while this worker still runs;
        // a buffered line would show up late in its progress count.
        if (out) *out << botstats::FormatRecord(*race) << "\n" << std::flush;
        results.races.push_back(*race);
    }
    for (const botstats::CampaignTask& campaign : campaigns) {
        std::string problem;
        // The hook writes each race as the campaign reports it, so the parent can count races in
        // the middle of a long campaign instead of only at its end.
        const auto played = botstats::RunCampaign(campaign, campaignSettings, problem,
                                                  [&](const botstats::CampaignRace& race) {
                                                      if (out) *out << botstats::FormatCampaignRace(race) << "\n" << std::flush;
                                                  });
        // Two outcomes are told apart here: no result ends the run with 1, while a result that
        // comes with a problem text is kept and only brings a warning. That is why `problem`
        // starts empty for each campaign.
        if (!played) {
            std::cerr << fmt::format("roll_botstats: campaign of policy {} seed {}: {}\n", campaign.policy,
                                     campaign.seed, problem);
            return 1;
        }
        if (!problem.empty()) {
            std::cerr << fmt::format("roll_botstats: warning: campaign of policy {} seed {} after {} races: {}\n",
                                     campaign.policy, campaign.seed, played->size(), problem);
        }
        // Only printed when racing in this process. A worker stays quiet, since its parent prints
        // the progress of all workers together.
        if (!out) {
            std::cerr << fmt::format("roll_botstats: campaign {} seed {}: {} races\n", campaign.policy, campaign.seed,
                                     played->size());
        }
        // Campaigns are appended whole and in task order, which gives the same campaign order,
        // race by race, that gathered workers hand back.
        results.campaign.insert(results.campaign.end(), played->begin(), played->end());
    }
    return 0;
}

// The picture's file for a report written to `out`: "bot-results.md" -> "bot-results-campaign.png".
fs::path PictureBeside(const fs::path& out) {
    // Only the file name is replaced, so the picture lands in the report's folder. The stem drops
    // just the last extension: "a.b.md" gives "a.b-campaign.png".
    fs::path picture = out;
    picture.replace_filename(out.stem().string() + "-campaign.png");
    return picture;
}

// The economy picture beside the campaign's: "bot-results-campaign.png" -> "bot-results-economy.png".
fs::path EconomyBeside(const fs::path& campaignPicture) {
    fs::path picture = campaignPicture;
    std::string stem = campaignPicture.stem().string();
    constexpr std::string_view kCampaign = "-campaign";
    // The ending is cut only when present, so a name chosen with --picture works too: "win.png"
    // gives "win-economy.png". Either way the result differs from the campaign picture's name, and
    // the second picture cannot overwrite the first.
    if (stem.ends_with(kCampaign)) stem.resize(stem.size() - kCampaign.size());
    picture.replace_filename(stem + "-economy.png");
    return picture;
}

}  // namespace

// Runs in stages: read the options, check them all before any race, build the task lists, then
// race. A worker returns straight after its races; the parent, or a run with one job, goes on to
// the report, the pictures and the summary on standard error. A new option that affects races must
// also be added to the worker arguments below, or the workers would race with its default.
int main(int argc, char** argv) {
    CLI::App cli{"Races every policy x seed x level headless and writes the bot result table"};
    std::string dataRoot = ROLL_DATA_DIR;
    std::string levelsText = kDefaultLevels;
    std::string seedsText = kDefaultSeeds;
    std::string policiesText = kDefaultPolicies;
    std::string out = std::string(ROLL_SOURCE_DIR) + "/docs/bot-results.md";
    double maxSeconds = kDefaultMaxSeconds;
    double stallSeconds = kDefaultStallSeconds;
    int jobs = 2;
    std::string campaignLevelsText = kDefaultCampaignLevels;
    int raceCap = kDefaultRaceCap;
    bool noCampaign = false;
    std::string adsText = kDefaultAds;
    // Left empty to mean "not given"; the file name is then derived from --out once that is known.
    std::string picture;
    botstats::WorkerPart part;
    std::string workerOut;
    cli.add_option("--data-root", dataRoot, "Packaged data folder (default: the build's data/)");
    cli.add_option("--levels", levelsText, "Levels, e.g. 1-50 or 1,5,10-12 (default 1-50)");
    cli.add_option("--seeds", seedsText, "Run seeds, e.g. 1-10 (default 1-10)");
    cli.add_option("--policies", policiesText, "Bots: none, hold, smart, random, person (default none,hold,smart,random)");
    cli.add_option("--out", out, "Markdown report to write, - for standard output (default docs/bot-results.md)");
    cli.add_option("--max-seconds", maxSeconds, "Simulated seconds after which a race counts as not finished (default 120)");
    cli.add_option("--stall-seconds", stallSeconds,
                   "Seconds without progress after which a race counts as not finished, 0 never (default 10)");
    cli.add_option("--campaign-levels", campaignLevelsText,
                   "Levels the campaign plays in order, FIRST-LAST (default 1-50)");
    cli.add_option("--race-cap", raceCap, "Races after which a campaign ends all the same (default 200)")
        ->check(CLI::Range(1, 100000));
    cli.add_option("--ads", adsText,
                   "The campaigns' answers to video offers, a comma list of skip and watch: each policy plays a "
                   "campaign per answer (default skip,watch)");
    cli.add_flag("--no-campaign", noCampaign, "Only the races of single levels, no campaign");
    cli.add_option("--picture", picture,
                   "PNG of the campaign's win rate per band (default: beside --out, <name>-campaign.png)");
    cli.add_option("--jobs", jobs, "Worker processes racing side by side (default 2; 1 races in this process)")
        ->check(CLI::Range(1, 64));
    // The empty group hides the three worker options from --help. The option itself is kept
    // because its presence, not its value, marks a worker: index 0 is a valid worker and also the
    // field's default.
    auto* index = cli.add_option("--worker-index", part.index)->group("");
    cli.add_option("--worker-count", part.count)->group("");
    cli.add_option("--worker-out", workerOut)->group("");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help by throwing as well, and exit() prints the help and returns 0 for
        // it. Every other parse error is mapped to 2, the status for bad arguments.
        return cli.exit(e) == 0 ? 0 : 2;
    }

    std::string problem;
    // Lists and ranges may be mixed: "1,5,10-12" stands for the five levels 1, 5, 10, 11 and 12.
    const auto levels = racetools::ParseNumberList(levelsText, 1, 9999, problem);
    if (!levels) {
        std::cerr << "roll_botstats: --levels " << problem << "\n";
        return 2;
    }
    const auto seeds = racetools::ParseNumberList(seedsText, 0, 1000000, problem);
    if (!seeds) {
        std::cerr << "roll_botstats: --seeds " << problem << "\n";
        return 2;
    }
    const auto policies = racetools::ParseWordList(policiesText, problem);
    if (!policies) {
        std::cerr << "roll_botstats: --policies " << problem << "\n";
        return 2;
    }
    // Checked here so that a misspelt policy ends the run with 2 at once instead of failing in the
    // middle of the races.
    for (const std::string& policy : *policies) {
        if (!botstats::KnownPolicy(policy)) {
            std::cerr << "roll_botstats: --policies '" << policy << "': expects none, hold, smart, random or person\n";
            return 2;
        }
    }

    const auto adsWords = racetools::ParseWordList(adsText, problem);
    if (!adsWords) {
        std::cerr << "roll_botstats: --ads " << problem << "\n";
        return 2;
    }
    // The words are turned into choices in the order given, and that order carries over to the
    // campaign names.
    std::vector<bot::AdsChoice> adsChoices;
    for (const std::string& word : *adsWords) {
        const auto choice = bot::ParseAdsChoice(word);
        if (!choice) {
            std::cerr << "roll_botstats: --ads '" << word << "': expects skip or watch\n";
            return 2;
        }
        adsChoices.push_back(*choice);
    }
    // The campaigns' names in report order: each policy with each answer to videos.
    std::vector<std::string> campaignNames;
    // Policies form the outer loop and answers the inner one. With the defaults this makes 4 x 2 =
    // 8 names: the first policy with skip, the same with watch, then the next policy. The reports,
    // pictures and summary all take this list.
    for (const std::string& policy : *policies) {
        for (bot::AdsChoice choice : adsChoices) campaignNames.push_back(botstats::CampaignName(policy, choice));
    }

    const auto campaignLevels = racetools::ParseNumberList(campaignLevelsText, 1, 9999, problem);
    if (!campaignLevels) {
        std::cerr << "roll_botstats: --campaign-levels " << problem << "\n";
        return 2;
    }
    const int firstLevel = campaignLevels->front();
    const int lastLevel = campaignLevels->back();
    // A run without gaps has exactly last - first + 1 levels: "1-50" gives 50 = 50 - 1 + 1 and
    // passes, while "1,5" gives 2 against 5 and is refused. The campaign settings hold only the
    // first and last level, so a gap could not be passed on.
    if (static_cast<int>(campaignLevels->size()) != lastLevel - firstLevel + 1) {
        std::cerr << "roll_botstats: --campaign-levels '" << campaignLevelsText
                  << "': a campaign plays one run of levels in order, e.g. 1-50\n";
        return 2;
    }
    std::vector<botstats::LevelBand> bands;
    // The bands are read only when a campaign is played, so --no-campaign does not depend on them;
    // `bands` then stays empty. A failure here gives 1, not 2, because the data is at fault and
    // not the arguments.
    if (!noCampaign) {
        const auto aiBands = botstats::ReadAiBands(dataRoot, problem);
        if (!aiBands) {
            std::cerr << "roll_botstats: " << problem << "\n";
            return 1;
        }
        bands = botstats::BandsWithin(*aiBands, firstLevel, lastLevel);
    }

    // Set before the first race, in workers too, so that engine messages below errors do not drown
    // the progress lines.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // Parent and workers each build these lists from the same option texts, and a worker picks its
    // share by position. The order must therefore depend on the options alone, or tasks would be
    // raced twice or left out.
    const std::vector<botstats::RaceTask> tasks = botstats::AllTasks(*policies, *seeds, *levels);
    const std::vector<botstats::CampaignTask> campaigns =
        noCampaign ? std::vector<botstats::CampaignTask>{} : botstats::AllCampaigns(*policies, *seeds, adsChoices);
    const botstats::RunSettings settings{.dataRoot = dataRoot, .maxSeconds = maxSeconds, .stallSeconds = stallSeconds};
    const botstats::CampaignSettings campaignSettings{.dataRoot = dataRoot,
                                                      .firstLevel = firstLevel,
                                                      .lastLevel = lastLevel,
                                                      .raceCap = raceCap,
                                                      .maxSeconds = maxSeconds,
                                                      .stallSeconds = stallSeconds};

    // With 2 workers and 5 race tasks, worker 0 takes positions 0, 2 and 4 and worker 1 takes 1
    // and 3; campaigns are shared out the same way, counted from 0 again. The worker returns here,
    // so it never writes a report or picture.
    if (index->count() > 0) {
        // A worker: its share of the tasks, results to its file.
        std::ofstream lines(workerOut);
        if (!lines) {
            std::cerr << "roll_botstats: cannot write " << workerOut << "\n";
            return 1;
        }
        botstats::Gathered results;
        return RunHere(botstats::TasksOf(tasks, part.index, part.count),
                       botstats::TasksOf(campaigns, part.index, part.count), settings, campaignSettings, results,
                       &lines);
    }

    botstats::Gathered results;
    const std::size_t units = tasks.size() + campaigns.size();
    // A single unit of work cannot be split, so it is raced in this process whatever --jobs says.
    // A whole campaign counts as one unit, like a single race.
    if (jobs <= 1 || units < 2) {
        if (RunHere(tasks, campaigns, settings, campaignSettings, results, nullptr) != 0) return 1;
    } else {
        // The lists go on as the texts the user gave, so each worker parses them to the same
        // tasks. --out, --picture and --jobs are left out because only the parent uses them.
        // Printing a double with "{}" gives the shortest text that reads back as the same value,
        // so the limits reach the workers unchanged.
        std::vector<std::string> args{"--data-root", dataRoot,     "--levels",      levelsText,
                                      "--seeds",     seedsText,    "--policies",    policiesText,
                                      "--max-seconds", fmt::format("{}", maxSeconds),
                                      "--stall-seconds", fmt::format("{}", stallSeconds),
                                      "--campaign-levels", campaignLevelsText,
                                      "--race-cap", fmt::format("{}", raceCap),
                                      "--ads",       adsText};
        if (noCampaign) args.emplace_back("--no-campaign");
        // No more workers than units, so that none starts without work: --jobs 8 with 3 units
        // starts 3.
        const int workers = std::min<int>(jobs, static_cast<int>(units));
        auto lastShown = std::chrono::steady_clock::now();
        // The hook is called about once a second; calls within 5 seconds of the last line shown
        // are dropped. The clock starts before the workers do, so a run shorter than that prints
        // no progress.
        const auto show = [&](const botstats::Progress& p) {
            if (std::chrono::steady_clock::now() - lastShown < std::chrono::seconds(5)) return;
            lastShown = std::chrono::steady_clock::now();
            std::cerr << fmt::format("roll_botstats: {} of {} level races, {} campaign races so far\n", p.races,
                                     tasks.size(), p.campaignRaces);
        };
        // On Linux this link names the running program itself, so the workers run the same build
        // whatever the current folder or the name it was started by.
        auto gathered = botstats::RunWorkers("/proc/self/exe", args, tasks, campaigns, workers, problem, show);
        if (!gathered) {
            std::cerr << "roll_botstats: " << problem << "\n";
            return 1;
        }
        results = std::move(*gathered);
    }

    botstats::ReportHeader header;
    // Levels, seeds and policies are always named; the options after them only when they differ
    // from the defaults, which keeps the usual command short. --jobs is never named, as it only
    // divides the work.
    header.command = fmt::format("roll_botstats --levels {} --seeds {} --policies {}", levelsText, seedsText,
                                 policiesText);
    if (maxSeconds != kDefaultMaxSeconds) header.command += fmt::format(" --max-seconds {}", maxSeconds);
    if (stallSeconds != kDefaultStallSeconds) header.command += fmt::format(" --stall-seconds {}", stallSeconds);
    // The campaign's own options are left out along with the campaign, since they had no effect on
    // the results.
    if (noCampaign) {
        header.command += " --no-campaign";
    } else {
        // Compared as text, so the same levels spelt another way, such as "1-25,26-50", are still
        // named.
        if (campaignLevelsText != kDefaultCampaignLevels) header.command += " --campaign-levels " + campaignLevelsText;
        if (raceCap != kDefaultRaceCap) header.command += fmt::format(" --race-cap {}", raceCap);
        if (adsText != kDefaultAds) header.command += " --ads " + adsText;
    }
    if (fs::path(dataRoot) != fs::path(ROLL_DATA_DIR)) header.command += " --data-root " + Shown(dataRoot);
    header.command += " --out " + (out == "-" ? std::string("-") : Shown(out));
    if (!picture.empty()) header.command += " --picture " + Shown(picture);
    // Three cases: a given --picture wins; a report to standard output has no folder to put a
    // picture beside, so the path stays empty and no picture is drawn; otherwise the name comes
    // from the report's.
    const fs::path pictureFile = !picture.empty() ? fs::path(picture) : out == "-" ? fs::path() : PictureBeside(out);
    std::string report = botstats::WriteReport(results.races, *policies, header);
    if (!noCampaign) {
        botstats::CampaignHeader campaignHeader{
            .firstLevel = firstLevel, .lastLevel = lastLevel, .raceCap = raceCap, .picture = {}};
        // The link in the report must be relative to the report's own folder: docs/bot-results.md
        // with docs/img/win.png gives "img/win.png". With --out - there is no such folder, so a
        // picture asked for by --picture is still written but not linked.
        if (!pictureFile.empty() && out != "-") {
            std::error_code ec;
            const fs::path relative = fs::absolute(pictureFile, ec).lexically_relative(fs::absolute(out, ec).parent_path());
            campaignHeader.picture = relative.generic_string();
        }
        report += botstats::WriteCampaignReport(results.campaign, campaignNames, bands, campaignHeader);
        const fs::path economyFile = pictureFile.empty() ? fs::path() : EconomyBeside(pictureFile);
        std::string economyName;
        // Takes the folder part of the campaign picture's link, so "img/win.png" leads to
        // "img/win-economy.png". Without a link for the first picture the second gets none either.
        if (!economyFile.empty() && !campaignHeader.picture.empty())
            economyName = (fs::path(campaignHeader.picture).parent_path() / economyFile.filename()).generic_string();
        report += botstats::WriteEconomyReport(results.campaign, campaignNames, bands, economyName);
        if (!pictureFile.empty()) {
            const botstats::Picture drawn = botstats::DrawCampaign(botstats::RatesByBand(results.campaign, campaignNames, bands));
            std::error_code ec;
            // A bare file name has no folder to create. An error here is not reported by itself;
            // writing the picture then fails and gives the message.
            if (pictureFile.has_parent_path()) fs::create_directories(pictureFile.parent_path(), ec);
            // The economy picture is drawn only after the first one was written. Both come before
            // the report, so a failed picture ends the run with 1 and leaves an earlier report
            // file as it was.
            if (!botstats::WritePng(drawn, pictureFile, problem) ||
                !botstats::WritePng(botstats::DrawEconomy(campaignNames, bands,
                                                          botstats::EconomyByBand(results.campaign, campaignNames, bands)),
                                    economyFile, problem)) {
                std::cerr << "roll_botstats: " << problem << "\n";
                return 1;
            }
        }
    }
    if (out == "-") {
        std::cout << report;
    } else {
        std::error_code ec;
        if (fs::path(out).has_parent_path()) fs::create_directories(fs::path(out).parent_path(), ec);
        // Binary mode keeps the line ends as "\n" on every platform, so equal results give equal
        // bytes; truncating removes what is left of a longer earlier report.
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file << report;
        if (!file) {
            std::cerr << "roll_botstats: cannot write " << out << "\n";
            return 1;
        }
    }
    // The summary goes to standard error, so that with --out - standard output holds nothing but
    // the report.
    for (const std::string& policy : *policies) {
        const botstats::Summary s =
            botstats::Summarise(results.races, [&](const botstats::RaceRecord& r) { return r.policy == policy; });
        std::cerr << fmt::format("roll_botstats: {}: {} of {} races won ({:.1f} %), mean slot {:.2f}\n", policy,
                                 s.wins, s.races, s.winRate() * 100.0, s.meanSlot());
    }
    if (!noCampaign) {
        // Worked out again here because the rates used for the picture exist only when one is
        // drawn.
        const botstats::BandRates rates = botstats::RatesByBand(results.campaign, campaignNames, bands);
        for (std::size_t p = 0; p < rates.policies.size(); ++p) {
            std::string line = fmt::format("roll_botstats: campaign {}:", rates.policies[p]);
            for (std::size_t b = 0; b < bands.size(); ++b) {
                // Indexed by campaign name first and band second, with the bands in the order of
                // `bands`.
                const botstats::CampaignSummary& s = rates.summaries[p][b];
                line += fmt::format(" {} {:.1f} % ({} races)", bands[b].Name(), s.winRate() * 100.0, s.races);
            }
            std::cerr << line << "\n";
        }
    }
    return 0;
}
