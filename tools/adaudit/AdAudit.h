#pragma once
// The ad-policy audit of a run trace: reads the trace line by line and checks the rules
// players and ad networks expect of interstitials and rewarded videos, collecting every
// breach with its time and a one-line reason, and what the picture and the summary show.
#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace adaudit {

// The rules, by the short name a report gives them.
enum class Rule { InRace, AppStart, BackToBack, AfterVideo, Cooldown, UnearnedReward };
std::string_view RuleName(Rule rule);

// What the rules depend on: the run's ad configuration and country flags. The trace's `ad`
// init line fills what is not set here; what is set here wins.
struct Policy {
    std::map<std::string, int, std::less<>> cooldowns;         // group -> seconds (0: none)
    std::map<std::string, std::string, std::less<>> formats;   // unit -> kind ("interstitial", "reward.video", ...)
    std::optional<bool> resetAfterVideo;                       // a closed video restarts the cooldowns
    // An interstitial within this many seconds of the run's start breaks the app-start rule
    // (as does one before the run's first race has ended).
    double startSeconds = 30.0;
};

struct Breach {
    double t = 0.0;
    Rule rule = Rule::InRace;
    std::string reason;
};

struct Race {
    double start = 0.0;
    std::optional<double> end;  // none: still running when the trace ends
};

struct Shown {
    double t = 0.0;
    std::string scene, group, unit;
    std::optional<double> closed;
    bool rewarded = false;  // videos: the service said it was watched to the end
};

struct Audit {
    std::vector<Race> races;
    std::vector<Shown> interstitials;
    std::vector<Shown> videos;
    std::int64_t rewards = 0;  // rewards the game was told to give (video callbacks with true)
    std::int64_t payments = 0; // coins paid for a video
    std::vector<Breach> breaches;
    // Rules or groups that could not be checked, and why.
    std::vector<std::string> notes;
    double endTime = 0.0;
};

// Feeds trace lines in order; Finish gives the audit.
class Auditor {
public:
    explicit Auditor(Policy policy = {});

    // One line of the trace. False, with `problem` saying what is wrong, when the line is
    // not a trace entry (not a JSON object with a number `t` and a text `kind`) or an `ad`,
    // `msg` or `race_end` entry lacks a field the audit reads. Blank lines are skipped.
    bool Line(std::string_view line, std::string& problem);

    Audit Finish();

private:
    struct Interstitial {
        double shown = 0.0;
        std::optional<double> closed;
        bool raceSince = false;  // a whole race started and ended after it was shown
        bool upAtRaceStart = false;  // a race started before it closed (reported once)
    };
    struct VideoClose {
        double t = 0.0;
        bool rewarded = false;
        bool told = false;  // its callback result has been seen
    };

    void StartRun();
    void Breaks(double t, Rule rule, std::string reason);
    void Note(std::string note);
    std::string KindOf(std::string_view scene, std::string_view unit) const;
    std::optional<int> CooldownOf(std::string_view group);
    void ShowInterstitial(double t, std::string scene, std::string group, std::string unit);

    Policy given_;
    Policy policy_;
    Audit audit_;
    std::set<std::string, std::less<>> noted_;
    std::optional<double> raceStart_;
    double lastBoundary_ = 0.0;  // the run's start or the last race end
    bool firstRaceEnded_ = false;
    std::optional<Interstitial> lastInterstitial_;
    std::optional<double> lastVideoClose_;
    std::map<std::string, VideoClose, std::less<>> videoCloseOf_;  // by scene
    std::int64_t paymentsOwed_ = 0;  // rewarded videos whose coins have not been paid yet
    int runs_ = 0;
};

// How a long read reports how far it got: `report` hears the bytes read so far each time
// another `every` bytes have been read.
struct Progress {
    std::uint64_t total = 0;  // bytes of the input, 0 when unknown
    std::uint64_t every = 8u << 20;  // bytes between two reports
    void (*report)(std::uint64_t done, std::uint64_t total, void* user) = nullptr;
    void* user = nullptr;
};
// Reads a whole trace stream, named `name` in problems. False, with "NAME:LINE: what" in
// `problem`, at the first line that is not a trace entry.
bool Read(std::istream& in, const std::string& name, Auditor& auditor, std::string& problem, const Progress& progress = {});

// The policy parts of an ad configuration text (the groups' cooldowns and the units' kinds)
// or of a remote values file's "Ad_Cfg_V6" value. False, naming `name` and the position,
// when the text cannot be read.
bool ReadConfig(std::string_view text, const std::string& name, Policy& policy, std::string& problem);
bool ReadRemoteValues(std::string_view text, const std::string& name, Policy& policy, std::string& problem);

// The summary table (Markdown): races, interstitials, videos, rewards, breaches per rule.
std::string Table(const Audit& audit);

}  // namespace adaudit
