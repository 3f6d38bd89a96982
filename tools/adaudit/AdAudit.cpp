/*
 * Turns a run trace, one JSON entry per line, into a list of ad-rule breaches. Read feeds each
 * line to Auditor::Line, which branches on the entry's kind and updates the state of the current
 * run: the open race, the last interstitial, the last video close and the coins still owed. Shows,
 * race starts, payments and video results are judged at once against what came before, so lines
 * must arrive in trace order. Finish closes an open race, sorts the breaches and hands out the
 * audit, which Table sums up. ReadConfig and ReadRemoteValues fill a Policy for the Auditor's
 * constructor; the trace's init entry supplies cooldowns and formats when neither was set there.
 */
#include "tools/adaudit/AdAudit.h"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/services/RemoteValuesFile.h"
#include "game/services/ads/AdCfg.h"

namespace adaudit {
namespace {

using json = nlohmann::json;

// Unit kinds as KindOf returns them. A show of another kind, such as "banner", is neither recorded
// nor checked.
constexpr std::string_view kInterstitial = "interstitial";
constexpr std::string_view kNativeInterstitial = "native.interstitial";  // full-screen too
constexpr std::string_view kVideo = "reward.video";
constexpr std::string_view kRaceStart = "RACING_WHEEL_GAME_START";
// The trace writes times to the microsecond: spacings this close to a cooldown keep it.
constexpr double kSlack = 1e-3;
// Coin rewards that only a watched video pays for (the finish window's, the shop's, the
// game's and the daily challenges' video rewards).
constexpr std::array<int, 4> kVideoPayments{4, 5, 6, 11};

// "ad show", "msg": what an entry is, for problems.
std::string Describe(const json& entry) {
    // Line has already made sure that "kind" is text before this runs, but "op" may be missing or
    // of another type, so it is tested here.
    const auto op = entry.find("op");
    std::string what = entry.value("kind", "");
    if (op != entry.end() && op->is_string()) what += " " + op->get<std::string>();
    return what;
}

// A text field of an entry, or a problem naming it.
bool Text(const json& entry, const char* key, std::string& out, std::string& problem) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) {
        problem = fmt::format("{} entry without a \"{}\" text", Describe(entry), key);
        return false;
    }
    // Written only on success, so a failed lookup leaves the caller's string as it was.
    out = it->get<std::string>();
    return true;
}

// The counterpart of Text for booleans: a number or a quoted "true" is refused, and `out` changes
// only on success.
bool Flag(const json& entry, const char* key, bool& out, std::string& problem) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_boolean()) {
        problem = fmt::format("{} entry without a \"{}\" true or false", Describe(entry), key);
        return false;
    }
    out = it->get<bool>();
    return true;
}

std::string Seconds(double t) { return fmt::format("{:.1f} s", t); }

}  // namespace

// The switch has no default, so a compiler can warn about a rule without a name; "?" is left for
// values outside the enum.
std::string_view RuleName(Rule rule) {
    switch (rule) {
        case Rule::InRace: return "in_race";
        case Rule::AppStart: return "app_start";
        case Rule::BackToBack: return "back_to_back";
        case Rule::AfterVideo: return "after_video";
        case Rule::Cooldown: return "cooldown";
        case Rule::UnearnedReward: return "unearned_reward";
    }
    return "?";
}

// policy_ copies given_ after the move, which relies on given_ being declared first in the class.
// given_ stays as the caller set it, while init entries change policy_.
Auditor::Auditor(Policy policy) : given_(std::move(policy)), policy_(given_) {}

void Auditor::Breaks(double t, Rule rule, std::string reason) { audit_.breaches.push_back({t, rule, std::move(reason)}); }

void Auditor::Note(std::string note) {
    // The set remembers notes already made, so a group shown fifty times without a known cooldown
    // gives one note.
    if (noted_.insert(note).second) audit_.notes.push_back(std::move(note));
}

// The unit's kind from the configuration; without one, the placement's name says it.
std::string Auditor::KindOf(std::string_view scene, std::string_view unit) const {
    const auto it = policy_.formats.find(unit);
    if (it != policy_.formats.end()) return it->second;
    if (scene.starts_with("scn_video")) return std::string(kVideo);
    if (scene.starts_with("scn_banner")) return "banner";
    return std::string(kInterstitial);
}

// An unknown cooldown is not the same as 0: it returns nullopt, which makes the caller skip the
// spacing checks, and leaves a note saying so.
std::optional<int> Auditor::CooldownOf(std::string_view group) {
    const auto it = policy_.cooldowns.find(group);
    if (it != policy_.cooldowns.end()) return it->second;
    Note(fmt::format("group {}: its cooldown is not known (no `ad` init line and no --config), so its spacing is not checked",
                     group));
    return std::nullopt;
}

// Judges a new interstitial against the state left by earlier entries, and only then becomes that
// state itself. The checks are independent, so one show can break several rules.
void Auditor::ShowInterstitial(double t, std::string scene, std::string group, std::string unit) {
    const std::string what = fmt::format("interstitial {} ({})", scene, group);
    if (raceStart_ && t >= *raceStart_) {
        Breaks(t, Rule::InRace, fmt::format("{} shown {} into the race started at {}", what, Seconds(t - *raceStart_), Seconds(*raceStart_)));
    }
    // At most one app-start breach per show: with the default 30 s, a show at 12 s is reported for
    // its time, and one at 45 s only if no race has ended yet.
    if (t < policy_.startSeconds) {
        Breaks(t, Rule::AppStart, fmt::format("{} shown {} after the app started (the first {} are ad-free)", what, Seconds(t),
                                              Seconds(policy_.startSeconds)));
    } else if (!firstRaceEnded_) {
        Breaks(t, Rule::AppStart, fmt::format("{} shown before the player's first race ended", what));
    }
    // Asked for even when there is no earlier interstitial, so an unknown group is noted from its
    // first show.
    const std::optional<int> cooldown = CooldownOf(group);
    if (lastInterstitial_) {
        const Interstitial& last = *lastInterstitial_;
        if (!last.raceSince) {
            Breaks(t, Rule::BackToBack, fmt::format("{} shown with no race since the interstitial at {}", what, Seconds(last.shown)));
        }
        // Apart from the previous one's end, as the player sees it (its show when it never closed).
        const double from = last.closed.value_or(last.shown);
        // With a 60 s cooldown, a gap of 59.9995 s passes because the limit is 59.999 s, while
        // 59.9 s is a breach.
        if (cooldown && t - from < *cooldown - kSlack) {
            Breaks(t, Rule::Cooldown,
                   fmt::format("{} shown {} after the interstitial {} at {}; its cooldown is {} s", what, Seconds(t - from),
                               last.closed ? "closed" : "shown", Seconds(from), *cooldown));
        }
    }
    // A cooldown of 0 has nothing to restart, so such groups neither break this rule nor cause the
    // note about the missing flag.
    if (lastVideoClose_ && cooldown && *cooldown > 0) {
        if (!policy_.resetAfterVideo) {
            Note("the country flag needResetInsertCdAfterWatchFinishVideo is not known (no `ad` init line and no "
                 "--reset-after-video), so interstitials after videos are not checked");
        } else if (*policy_.resetAfterVideo && t - *lastVideoClose_ < *cooldown - kSlack) {
            Breaks(t, Rule::AfterVideo,
                   fmt::format("{} shown {} after a video closed at {}; a closed video restarts the {} s cooldown",
                               what, Seconds(t - *lastVideoClose_), Seconds(*lastVideoClose_), *cooldown));
        }
    }
    // Replaces the previous interstitial only after the checks above have used it. The audit gets
    // its own record, and the strings can be moved now because `what` was formatted first.
    lastInterstitial_ = Interstitial{t, std::nullopt, false, false};
    audit_.interstitials.push_back({t, std::move(scene), std::move(group), std::move(unit), std::nullopt, false});
}

// Resets what belongs to one run of the app, so that the first-race, cooldown and payment checks
// do not reach across a restart. A race still open is kept without an end. The audit and the set
// of notes are left alone, since they gather over all runs.
void Auditor::StartRun() {
    if (raceStart_) audit_.races.push_back({*raceStart_, std::nullopt});
    // Drops what the previous run's init entry supplied; the new run has to bring its own or fall
    // back on the caller's policy.
    policy_ = given_;
    raceStart_.reset();
    lastBoundary_ = 0.0;
    firstRaceEnded_ = false;
    lastInterstitial_.reset();
    lastVideoClose_.reset();
    videoCloseOf_.clear();
    paymentsOwed_ = 0;
}

bool Auditor::Line(std::string_view line, std::string& problem) {
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) return true;
    // Parsing with exceptions off gives a discarded value for bad text, which is not an object and
    // so is caught by the same test as an array or a number.
    json entry = json::parse(line, nullptr, false);
    if (!entry.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    const auto tIt = entry.find("t");
    const auto kindIt = entry.find("kind");
    if (tIt == entry.end() || !tIt->is_number() || kindIt == entry.end() || !kindIt->is_string()) {
        problem = "not a trace entry (no number \"t\" and text \"kind\")";
        return false;
    }
    const double t = tIt->get<double>();
    const std::string& kind = kindIt->get_ref<const std::string&>();
    // Taken from every valid entry, including kinds the audit otherwise ignores, so that the end
    // covers the whole trace.
    audit_.endTime = std::max(audit_.endTime, t);

    if (kind == "run") {
        if (entry.value("op", "") != "start") return true;
        // A second run in the same file is a new start of the app.
        if (runs_++ > 0) StartRun();
        return true;
    }
    if (kind == "msg") {
        std::string type;
        if (!Text(entry, "type", type, problem)) return false;
        // A race takes the first start signal only.
        if (type != kRaceStart || raceStart_) return true;
        raceStart_ = t;
        // The flag limits this to one breach per interstitial, even if it never closes and further
        // races start.
        if (lastInterstitial_ && !lastInterstitial_->closed && !lastInterstitial_->upAtRaceStart) {
            lastInterstitial_->upAtRaceStart = true;
            // back() is the interstitial in question, because ShowInterstitial sets
            // lastInterstitial_ and appends to the list together.
            Breaks(t, Rule::InRace, fmt::format("a race started while the interstitial {} shown at {} was still up",
                                                audit_.interstitials.back().scene, Seconds(lastInterstitial_->shown)));
        }
        return true;
    }
    if (kind == "race_end") {
        // When no start signal was seen, the race is taken to begin at the last race end, or at
        // the run's start for the first one.
        const double start = raceStart_.value_or(lastBoundary_);
        audit_.races.push_back({start, t});
        // Only a race that began after the show separates two interstitials. Shown at 40 s, a race
        // from 45 s to 100 s counts; a race from 30 s to 100 s does not, as it was already
        // running.
        if (lastInterstitial_ && start >= lastInterstitial_->shown) lastInterstitial_->raceSince = true;
        raceStart_.reset();
        lastBoundary_ = t;
        firstRaceEnded_ = true;
        return true;
    }
    if (kind == "analytics") {
        if (entry.value("name", "") != "obtain_gold") return true;
        const json params = entry.value("params", json::object());
        // Missing parameters, or ones that are not an object, give -1, which is no video payment
        // and is passed over below.
        const int type = params.is_object() ? params.value("obtain_type", -1) : -1;
        if (std::find(kVideoPayments.begin(), kVideoPayments.end(), type) == kVideoPayments.end()) return true;
        ++audit_.payments;
        // Each video closed with its reward allows one payment. One such close followed by two
        // payments of type 4 uses the allowance on the first and reports the second; a payment of
        // type 7 touches neither.
        if (paymentsOwed_ > 0) {
            --paymentsOwed_;
        } else {
            Breaks(t, Rule::UnearnedReward,
                   fmt::format("coins paid for a video (obtain_type {}) with no video watched to the end since the last such payment",
                               type));
        }
        return true;
    }
    if (kind != "ad") return true;

    std::string op;
    if (!Text(entry, "op", op, problem)) return false;
    // Either map set by the caller keeps both, so configuration from the command line is not mixed
    // with the trace's. Clearing first means a later init entry replaces an earlier one instead of
    // adding to it.
    if (op == "init") {
        // The configuration the run used, unless the command line gave it.
        if (given_.cooldowns.empty() && given_.formats.empty()) {
            policy_.cooldowns.clear();
            policy_.formats.clear();
            const json cooldowns = entry.value("cooldowns", json::object());
            const json formats = entry.value("formats", json::object());
            if (cooldowns.is_object()) {
                for (const auto& [group, value] : cooldowns.items()) {
                    if (value.is_number_integer()) policy_.cooldowns[group] = value.get<int>();
                }
            }
            if (formats.is_object()) {
                for (const auto& [unit, value] : formats.items()) {
                    if (value.is_string()) policy_.formats[unit] = value.get<std::string>();
                }
            }
        }
        const json flags = entry.value("flags", json::object());
        // Decided apart from the maps: a caller who gave only a configuration still gets the flag
        // from the trace. If it is absent here too, it stays unset and ShowInterstitial makes a
        // note.
        if (!given_.resetAfterVideo && flags.is_object()) {
            const auto it = flags.find("needResetInsertCdAfterWatchFinishVideo");
            if (it != flags.end() && it->is_boolean()) policy_.resetAfterVideo = it->get<bool>();
        }
        return true;
    }
    if (op == "show") {
        std::string scene, group, unit;
        // All three texts are read before anything is recorded, so a faulty entry leaves no
        // half-filled show behind.
        if (!Text(entry, "scene", scene, problem) || !Text(entry, "group", group, problem) || !Text(entry, "unit", unit, problem)) {
            return false;
        }
        const std::string shownKind = KindOf(scene, unit);
        if (shownKind == kInterstitial || shownKind == kNativeInterstitial) {
            ShowInterstitial(t, std::move(scene), std::move(group), std::move(unit));
        } else if (shownKind == kVideo) {
            audit_.videos.push_back({t, std::move(scene), std::move(group), std::move(unit), std::nullopt, false});
        }
        return true;
    }
    if (op == "closed") {
        std::string scene;
        bool video = false;
        bool rewarded = false;
        if (!Text(entry, "scene", scene, problem) || !Flag(entry, "video", video, problem) ||
            !Flag(entry, "rewarded", rewarded, problem)) {
            return false;
        }
        if (video) {
            lastVideoClose_ = t;
            // Kept by scene for the video_result that follows; a newer close of the same scene
            // replaces the older one.
            videoCloseOf_[scene] = VideoClose{t, rewarded, false};
            if (rewarded) ++paymentsOwed_;
            // Searching from the back pairs the close with the latest show of that scene still
            // open, since one scene can be shown many times in a trace.
            for (auto it = audit_.videos.rbegin(); it != audit_.videos.rend(); ++it) {
                if (it->scene == scene && !it->closed) {
                    it->closed = t;
                    it->rewarded = rewarded;
                    break;
                }
            }
        } else {
            if (lastInterstitial_ && !lastInterstitial_->closed) lastInterstitial_->closed = t;
            for (auto it = audit_.interstitials.rbegin(); it != audit_.interstitials.rend(); ++it) {
                if (it->scene == scene && !it->closed) {
                    it->closed = t;
                    break;
                }
            }
        }
        return true;
    }
    if (op == "video_result") {
        std::string scene;
        bool rewarded = false;
        if (!Text(entry, "scene", scene, problem) || !Flag(entry, "rewarded", rewarded, problem)) return false;
        const auto it = videoCloseOf_.find(scene);
        // A close answers for one result only. A second result for the same scene finds it already
        // told and is treated as having no close behind it.
        VideoClose* close = it != videoCloseOf_.end() && !it->second.told ? &it->second : nullptr;
        if (close) close->told = true;
        // A result of false still uses up the close above, but gives no reward and so cannot break
        // the rule.
        if (!rewarded) return true;
        ++audit_.rewards;
        if (!close) {
            Breaks(t, Rule::UnearnedReward, fmt::format("the game was told video {} earned its reward, but no video of it closed", scene));
        } else if (!close->rewarded) {
            Breaks(t, Rule::UnearnedReward,
                   fmt::format("the game was told video {} earned its reward, but it closed at {} before its end", scene,
                               Seconds(close->t)));
        }
        return true;
    }
    return true;
}

// Call it once, after the last line: it moves the audit out of the object. Breaches with equal
// times stay in the order they were found.
Audit Auditor::Finish() {
    if (raceStart_) {
        audit_.races.push_back({*raceStart_, std::nullopt});
        raceStart_.reset();
    }
    std::stable_sort(audit_.breaches.begin(), audit_.breaches.end(), [](const Breach& a, const Breach& b) { return a.t < b.t; });
    return std::move(audit_);
}

bool Read(std::istream& in, const std::string& name, Auditor& auditor, std::string& problem, const Progress& progress) {
    std::string line;
    std::int64_t number = 0;
    std::uint64_t done = 0;
    // Raised to at least 1, because with 0 the loop that advances nextReport would never end.
    const std::uint64_t every = std::max<std::uint64_t>(progress.every, 1);
    std::uint64_t nextReport = every;
    while (std::getline(in, line)) {
        ++number;
        // The extra byte stands for the newline that getline removes.
        done += line.size() + 1;
        std::string what;
        if (!auditor.Line(line, what)) {
            problem = fmt::format("{}:{}: {}", name, number, what);
            return false;
        }
        // A long line can pass several marks but causes one report: with `every` at 100 and `done`
        // jumping to 350, nextReport moves from 100 to 400.
        if (progress.report && done >= nextReport) {
            progress.report(done, progress.total, progress.user);
            while (nextReport <= done) nextReport += every;
        }
    }
    if (in.bad()) {
        problem = fmt::format("{}:{}: read error", name, number + 1);
        return false;
    }
    return true;
}

bool ReadConfig(std::string_view text, const std::string& name, Policy& policy, std::string& problem) {
    const game::AdCfgRead read = game::ReadAdCfg(text, name);
    // Only the first problem is passed on, and the policy is still untouched at this point.
    if (!read.problems.empty()) {
        problem = read.problems.front();
        return false;
    }
    policy.cooldowns.clear();
    policy.formats.clear();
    for (const game::AdGroupRawData& group : read.cfg.groups) policy.cooldowns[group.code] = group.cooldown;
    for (const game::AdUnitRawData& unit : read.cfg.units) {
        // A unit whose type is not recognised is treated as an interstitial, so its shows are
        // checked rather than dropped.
        policy.formats[unit.code] = std::string(game::TypeName(unit.type().value_or(game::AD_TYPE::interstitial)));
    }
    return true;
}

bool ReadRemoteValues(std::string_view text, const std::string& name, Policy& policy, std::string& problem) {
    const game::RemoteValuesFile file = game::ParseRemoteValues(text, name);
    if (file.answer.status != game::RemoteFetchStatus::Ok) {
        // A failed read explains itself in its detail; other answers get a message pointing to
        // --config.
        problem = file.answer.status == game::RemoteFetchStatus::Failed && !file.answer.detail.empty()
                      ? file.answer.detail
                      : fmt::format("{}: its answer is not \"ok\", so a run on it used cfg/AdCfg (give --config)", name);
        return false;
    }
    // The game reads the store's key first, then the platform's, then the plain one.
    for (const std::string key : {"and_store_Ad_Cfg_V6", "and_Ad_Cfg_V6", "Ad_Cfg_V6"}) {
        const auto it = file.answer.values.find(key);
        // An empty value counts as missing and the next key is tried. The first one with text
        // decides: if it cannot be read, the later keys are not used instead.
        if (it != file.answer.values.end() && !it->second.empty()) {
            return ReadConfig(it->second, fmt::format("{}: {}", name, key), policy, problem);
        }
    }
    problem = fmt::format("{}: no Ad_Cfg_V6 value, so a run on it used cfg/AdCfg (give --config)", name);
    return false;
}

std::string Table(const Audit& audit) {
    const auto rewardedVideos = std::count_if(audit.videos.begin(), audit.videos.end(), [](const Shown& v) { return v.rewarded; });
    std::string out = "| what | count |\n|---|---|\n";
    out += fmt::format("| races | {} |\n", audit.races.size());
    out += fmt::format("| interstitials shown | {} |\n", audit.interstitials.size());
    out += fmt::format("| videos shown | {} |\n", audit.videos.size());
    out += fmt::format("| videos watched to the end | {} |\n", rewardedVideos);
    out += fmt::format("| rewards given | {} |\n", audit.rewards);
    out += fmt::format("| coin payments for videos | {} |\n", audit.payments);
    // Rules without breaches get a row with 0. A new rule must be added to this list as well, or
    // its breaches would show only in the total below.
    for (const Rule rule : {Rule::InRace, Rule::AppStart, Rule::BackToBack, Rule::AfterVideo, Rule::Cooldown, Rule::UnearnedReward}) {
        const auto n = std::count_if(audit.breaches.begin(), audit.breaches.end(), [rule](const Breach& b) { return b.rule == rule; });
        out += fmt::format("| breaches: {} | {} |\n", RuleName(rule), n);
    }
    out += fmt::format("| breaches | {} |\n", audit.breaches.size());
    return out;
}

}  // namespace adaudit
