#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "game/session/GameSetup.h"
#include "game/session/RunLimits.h"

namespace app {

const std::vector<std::string>& KnownTraceKinds() {
    static const std::vector<std::string> kinds = {
        "run", "msg", "msg_all", "window", "prefs", "analytics", "ad", "race_end", "log", "audio", "device", "app", "script",
        "track", "sdk", "wheel"};
    return kinds;
}

std::string DefaultTraceKinds() {
    std::string list;
    for (const auto& kind : KnownTraceKinds()) {
        if (kind == "msg_all" || kind == "wheel") continue;
        list += (list.empty() ? "" : ",") + kind;
    }
    return list;
}

session::SessionDescription DescribeSession(const RunOptions& options, bool window) {
    session::SessionDescription d;
    d.seed = options.seed;
    // Headless runs are on simulated time; a window plays on the real clock unless it takes
    // a screenshot (fixed simulated frames) or is given a start instant.
    d.clock = {.simulated = !window || !options.screenshotPath.empty(), .start = options.clock};
    if (!options.dataRoot.empty()) d.dataRoot = options.dataRoot;
    if (!options.dataDir.empty()) {
        d.userData = session::UserData::Folder;
        d.userDataDir = options.dataDir;
    }
    d.language = options.language;
    d.country = options.country;
    if (!options.remoteConfig.empty()) d.remoteConfigFile = options.remoteConfig;
    d.autoplay = options.autoplay;
    d.ads = options.ads;
    // Without a finish window (a run of the race scene alone): seconds from the player's stop
    // to the race's rebuild, longer in a window so that one sees where the wheel stopped. The
    // race starts from the race window: the player's tap on its play area, or the bot's.
    d.raceFlow = bot::RaceFlow::Settings{.rebuildDelay = window ? 2.0 : 1.0};
    d.tracePath = options.tracePath;
    d.traceKinds = options.traceKinds.empty() ? DefaultTraceKinds() : options.traceKinds;
    d.frameDt = options.frameDt;
    if (!options.scene.empty()) {
        d.startScenes = session::StartScenes::Named;
        d.scene = options.scene;
    } else if (!options.uiPreview.empty()) {
        // The UI previewer shows its component over a plain backdrop: no scene, no start-up.
        d.startScenes = session::StartScenes::None;
    }
    d.level = options.level;
    d.track = options.track;
    d.uiPreview = options.uiPreview;
    // A run that races wants its race: a bot plays or --races is given.
    d.raceWanted = options.scene.empty() && options.uiPreview.empty() &&
                   (options.autoplay != bot::AutoplayPolicy::Off || options.racesGiven);
    return d;
}

namespace {

// Checks every name of a comma list against the known trace kinds.
std::string CheckTraceKinds(const std::string& list) {
    std::stringstream in(list);
    std::string kind;
    int named = 0;
    while (std::getline(in, kind, ',')) {
        if (kind.empty()) continue;
        ++named;
        const auto& known = KnownTraceKinds();
        if (std::find(known.begin(), known.end(), kind) == known.end()) {
            std::string all;
            for (const auto& k : known) all += (all.empty() ? "" : ", ") + k;
            return "unknown trace kind '" + kind + "' (known: " + all + ")";
        }
    }
    // A list of commas alone would write an empty trace.
    if (named == 0) return "expects a comma list of trace kinds, not '" + list + "'";
    return {};
}

// "WxH" with both sides from 16 to 8192 pixels.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first x, and stoi must use up both sides. "720x1280" has x at 3, with 3 and
    // then 4 characters used. "72ax1280" stops after 2 of 3 and fails, as does "720x1280x2", whose
    // second side is "1280x2".
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        const std::string rest = text.substr(x + 1);
        height = std::stoi(rest, &used);
        if (used != rest.size()) return false;
    } catch (const std::exception&) {
        // stoi throws on a side without a number ("x1280") and on one too large for an int; both
        // count as a malformed size. The output arguments may already be changed when false is
        // returned.
        return false;
    }
    return width >= 16 && height >= 16 && width <= 8192 && height <= 8192;
}

using Check = std::function<std::string(const std::string&)>;

// A finite number from `low` to `high` (above `low` when `lowOpen`), read as the option
// reads it; `expects` says what in the message, which names the value given. NaN slips
// through every plain comparison, so it is refused by name.
Check NumberIn(double low, bool lowOpen, double high, std::string expects) {
    return [=](const std::string& text) -> std::string {
        double value = 0.0;
        const bool number = CLI::detail::lexical_cast(text, value);
        if (number && std::isfinite(value) && (lowOpen ? value > low : value >= low) && value <= high) return {};
        return fmt::format("expects {}, not '{}'", expects, text);
    };
}

// A whole number from `low` to `high`, read as the option reads it.
Check WholeIn(std::int64_t low, std::int64_t high) {
    return [=](const std::string& text) -> std::string {
        std::int64_t value = 0;
        if (CLI::detail::lexical_cast(text, value) && value >= low && value <= high) return {};
        return fmt::format("expects a whole number from {} to {}, not '{}'", low, high, text);
    };
}

// The seed is read as an unsigned 64-bit number, and the C reader takes "-1" for 2^64-1
// and clamps what does not fit to the same: both would silently pick another run's seed.
std::string CheckSeed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\n\v\f\r");
    errno = 0;
    char* end = nullptr;
    std::strtoull(text.c_str(), &end, 0);
    const bool ok = first != std::string::npos && text[first] != '-' && errno != ERANGE && end && *end == '\0';
    return ok ? std::string() : fmt::format("expects a whole number from 0 to 18446744073709551615, not '{}'", text);
}

// A file or folder name; empty would silently mean "none" or "the default".
Check NonEmpty(std::string expects) {
    return [=](const std::string& text) { return text.empty() ? "expects " + expects + ", not ''" : std::string(); };
}

// Language tags (en, pt-BR, zh_Hans_CN): letters, digits, '-' and '_', at most 35.
std::string CheckLanguage(const std::string& text) {
    const bool ok = !text.empty() && text.size() <= 35 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
    return ok ? std::string() : fmt::format("expects a language code such as en, de or pt-BR, not '{}'", text);
}

// Country codes: two or three letters or digits (US, DE, 419).
std::string CheckCountry(const std::string& text) {
    const bool ok = text.size() >= 2 && text.size() <= 3 &&
                    std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c); });
    return ok ? std::string() : fmt::format("expects a country code such as US, not '{}'", text);
}

}  // namespace

ParseResult ParseCommandLine(int argc, char** argv) {
    RunOptions o;
    CLI::App cli{"rollgame: a casual 3D tyre race. Without --headless it opens a window."};
    cli.option_defaults()->always_capture_default();

    cli.add_flag("--headless", o.headless, "Run without a window, on simulated time");
    cli.add_option("--seed", o.seed, "Seed of all game randomness (0 to 18446744073709551615)")->check(CheckSeed);
    cli.add_option("--data-dir", o.dataDir,
                   "User data folder (settings database, crash log, scheduled notifications); default: a fresh temporary folder")
        ->check(NonEmpty("a folder"));
    cli.add_option("--data-root", o.dataRoot, "Packaged data folder (default: the data/ folder of the build)")
        ->check(CLI::ExistingDirectory);
    CLI::Option* maxSecondsOption =
        cli.add_option("--max-seconds", o.maxSeconds,
                       "Stop after this many simulated seconds (default 600, per race when racing; window "
                       "runs: only when given)")
            ->check(NumberIn(0.0, true, session::kMaxRunSeconds, "seconds above 0, up to 1e7 (about 115 days)"));
    cli.add_option("--frame-dt", o.frameDt, "Simulated frame time in seconds (0.0001 to 1)")
        ->check(NumberIn(1e-4, false, 1.0, "seconds from 0.0001 to 1"));
    double clock = 0.0;
    CLI::Option* clockOption =
        cli.add_option("--clock", clock, "Wall clock at start, seconds since 1970, up to 4102444800 (2100-01-01 UTC) "
                       "(default: real time)")
            ->check(NumberIn(0.0, false, session::kLatestClock,
                             "seconds since 1970 from 0 to 4102444800 (2100-01-01 UTC)"));
    cli.add_option("--trace", o.tracePath, "Write the trace to FILE ('-' for standard output)")
        ->check(NonEmpty("a file name or '-'"));
    cli.add_option("--trace-kinds", o.traceKinds, "Comma list of trace kinds to write")
        ->check(CheckTraceKinds);

    cli.add_option("--scene", o.scene,
                   "Scene to start from (data/scenes/NAME), instead of Preload followed by the race scene Demo0")
        ->check(NonEmpty("a scene name"));
    std::string window;
    cli.add_option("--window", window, "Window size WxH in pixels (default 540x960, portrait)")
        ->check([](const std::string& text) {
            int w = 0, h = 0;
            return ParseWindowSize(text, w, h)
                       ? std::string()
                       : "expects WIDTHxHEIGHT, each 16 to 8192 pixels, e.g. 720x1280, not '" + text + "'";
        });
    std::string gl;
    cli.add_option("--gl", gl, "Window runs: the OpenGL context, desktop (3.3 core, the default) or es3 (OpenGL ES 3.0)")
        ->check([](const std::string& text) {
            return text == "desktop" || text == "es3" ? std::string() : "expects desktop or es3, not '" + text + "'";
        });
    cli.add_option("--script", o.scriptPath,
                   "Input script: a JSON array of steps (see README); in a window it plays instead of the player")
            ->check(CLI::ExistingFile);
    cli.add_option("--lang", o.language, "System language as the game sees it, e.g. en, de, pt-BR (headless default en)")
        ->check(CheckLanguage);
    cli.add_option("--country", o.country, "Device country code, e.g. US (headless default US)")
        ->check(CheckCountry);
    // Not checked for existence: the game reads it when it fetches, and a missing file is
    // one of the failures it plays on through (the defaults stay).
    cli.add_option("--remote-config", o.remoteConfig,
                   "Remote values the local remote-configuration service publishes: a JSON file (see data/README.md); "
                   "default: remote_config.json in the user data folder");
    CLI::Option* screenshotOption =
        cli.add_option("--screenshot", o.screenshotPath,
                       "Write a PNG of the frame at --screenshot-at simulated seconds to FILE, then exit "
                       "(window runs; frames of --frame-dt)")
            ->check(NonEmpty("a file name"));
    cli.add_option("--screenshot-at", o.screenshotAt, "Simulated seconds at which --screenshot is taken")
        ->check(NumberIn(0.0, false, session::kMaxRunSeconds, "seconds from 0 to 1e7"));
    cli.add_option("--ui-preview", o.uiPreview,
                   "Show the UI component Package/Component (data/UI/Package) full-screen over a plain "
                   "background; with --screenshot, write a PNG of it")
        ->check([](const std::string& text) {
            const auto slash = text.find('/');
            return slash != std::string::npos && slash > 0 && slash + 1 < text.size()
                       ? std::string()
                       : "expects Package/Component, e.g. Lobby/FinishFrame, not '" + text + "'";
        });
    int level = 0;
    CLI::Option* levelOption =
        cli.add_option("--level", level, "Store this race level number (1 to 1000000) before start-up")
            ->check(WholeIn(1, session::kMaxLevel));
    CLI::Option* racesOption =
        cli.add_option("--races", o.races, "End the run after this many finished races (1 to 10000; default 1)")
            ->check(WholeIn(1, session::kMaxRaces));
    cli.add_option("--track", o.track,
                   "Race these track pieces instead of the level's file: a comma list of names or ids of "
                   "data/Prefabs/Road pieces in the race scene's catalogue, End last, at most 200, e.g. Straight30,Boost20,End")
        ->check([](const std::string& text) { return text.empty() ? "expects a comma list of pieces" : ""; });
    std::string autoplay;
    cli.add_option("--autoplay", autoplay,
                   "A bot plays: none (lifts the start tap at once, rolls small), hold (holds all race), smart, random")
        ->check([](const std::string& text) {
            return bot::ParseAutoplayPolicy(text) ? std::string()
                                                  : "unknown autoplay policy '" + text + "' (known: " +
                                                        std::string(bot::kAutoplayPolicyNames) + ")";
        });
    std::string ads;
    cli.add_option("--ads", ads,
                   "What the bot does with video offers: skip (never takes one, the default) or watch (takes "
                   "every one; the ad service's settings decide whether it comes and pays)")
        ->check([](const std::string& text) {
            return bot::ParseAdsChoice(text) ? std::string()
                                             : "unknown ads choice '" + text + "' (known: " +
                                                   std::string(bot::kAdsChoiceNames) + ")";
        });
    cli.add_option("--frame-times", o.frameTimesPath,
                   "Window runs: write each frame's work time in seconds (engine and drawing, before the "
                   "frame-rate wait) to FILE, one per line")
        ->check(NonEmpty("a file name"));

    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return {std::nullopt, cli.exit(e)};
    } catch (const CLI::ParseError& e) {
        std::cerr << "rollgame: " << e.what() << "\n(run rollgame --help for the options)\n";
        return {std::nullopt, 2};
    }
    if (clockOption->count() > 0) o.clock = clock;
    if (levelOption->count() > 0) o.level = level;
    o.racesGiven = racesOption->count() > 0;
    if (!autoplay.empty()) o.autoplay = *bot::ParseAutoplayPolicy(autoplay);
    if (!ads.empty()) o.ads = *bot::ParseAdsChoice(ads);
    o.maxSecondsGiven = maxSecondsOption->count() > 0;
    // A racing run's default time limit is per race, so that --races 50 has time for 50.
    if (!o.maxSecondsGiven && (o.racesGiven || o.autoplay != bot::AutoplayPolicy::Off)) o.maxSeconds *= o.races;
    if (!window.empty()) ParseWindowSize(window, o.windowWidth, o.windowHeight);
    o.glEs = gl == "es3";
    if (screenshotOption->count() > 0 && o.headless) {
        std::cerr << "rollgame: --screenshot needs a window; leave out --headless\n"
                     "(run rollgame --help for the options)\n";
        return {std::nullopt, 2};
    }
    return {o, 0};
}

}  // namespace app
