// The ad audit on small hand-written traces: each rule on a clean and a breaching run, the
// configuration and flags from the trace or the command line, lines that are not trace
// entries, the configuration files, the summary and the picture.
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "tests/support/ScratchDir.h"
#include "tools/adaudit/AdAudit.h"
#include "tools/adaudit/AdAuditPicture.h"

namespace adaudit {
namespace {

// One trace line as rollgame writes it, from a short form "T WHAT ARGS":
//   init ist=60 rv=0 reset=on   the ad layer's start (groups' cooldowns, the flag)
//   start / end                 the race's start signal / the player's race end
//   inter GROUP [SCENE]         an interstitial of GROUP shown (unit "i_" + GROUP)
//   video GROUP [SCENE]         a rewarded video of GROUP shown (unit "v_" + GROUP)
//   close-inter / close-video watched|early [SCENE]
//   result true|false [SCENE]   what the video's caller was told
//   pay TYPE                    an obtain_gold analytics event
std::string Entry(const std::string& shortForm) {
    // Words are split on whitespace, so a group or scene name can't contain a space. The time
    // comes first and is required. The optional scene at the end is the part that may be left out.
    std::istringstream in(shortForm);
    double t = 0.0;
    std::string what;
    in >> t >> what;
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    // Used for optional words only: past the end of the list it gives the fallback. Required words
    // go through args.at below, which throws when one is missing instead of writing a half-filled
    // line.
    const auto arg = [&](std::size_t i, const char* otherwise) { return i < args.size() ? args[i] : std::string(otherwise); };
    // Doubled braces are fmt's escape for a literal brace. The head stops right after "kind": so
    // that each branch begins with the kind's value and closes the object itself. The frame number
    // is the time times 45, cut to a whole number: 36 gives 1620 and 0.3 gives 13. The time is
    // printed with as many digits as it needs, so 41.000001 keeps its last microsecond.
    const std::string head = fmt::format(R"({{"t":{},"f":{},"kind":)", t, static_cast<int>(t * 45));
    if (what == "init") {
        // The flag is written on each init line. Without a reset word it is false, which differs
        // from a trace with no init line, where the flag is not known.
        std::string cooldowns, formats, reset = "false";
        for (const std::string& a : args) {
            // Each init word needs its "=": the key before it is a group and the value after it
            // goes out unquoted, so it must be a number, as in ist=60.
            const auto eq = a.find('=');
            const std::string key = a.substr(0, eq), value = a.substr(eq + 1);
            // The flag is not a group, so it must skip the lines below, or it would turn up among
            // the cooldowns and formats.
            if (key == "reset") {
                reset = value == "on" ? "true" : "false";
                continue;
            }
            // The prefix alone decides the kind: rv is a video group, while ist, short and awake
            // become interstitial groups.
            const bool video = key.starts_with("rv");
            cooldowns += fmt::format(R"({}"{}":{})", cooldowns.empty() ? "" : ",", key, value);
            // The unit code is built just as the show entries build theirs, so "ist" gives "i_ist"
            // in both places and a show's unit can be looked up in this table.
            formats += fmt::format(R"({}"{}_{}":"{}")", formats.empty() ? "" : ",", video ? "v" : "i", key,
                                   video ? "reward.video" : "interstitial");
        }
        // In the triple braces the outer two print one literal brace and the inner pair is the
        // placeholder, so cooldowns and formats come out as JSON objects, or as {} when no group
        // was given.
        return head + fmt::format(R"("ad","op":"init","source":"cfg/AdCfg","country":"US","scenes":3,"problems":0,)"
                                  R"("cooldowns":{{{}}},"formats":{{{}}},"flags":{{"loginClearAdCd":false,)"
                                  R"("needResetInsertCdAfterWatchFinishVideo":{},"showAwakeInsert":false}}}})",
                                  cooldowns, formats, reset);
    }
    if (what == "start") return head + R"("msg","type":"RACING_WHEEL_GAME_START","payload":0})";
    if (what == "end") return head + R"("race_end","level":1,"asset":1,"rank":0,"slot":8,"coins":120})";
    if (what == "inter") {
        // The group goes in twice, as the group itself and inside the unit code. The default scene
        // is the one used for a race's interstitial; a different placement is named as the second
        // word, as in "50 inter awake scn_insert_awake".
        return head + fmt::format(R"("ad","op":"show","scene":"{}","group":"{}","unit":"i_{}"}})", arg(1, "scn_insert_game_start"),
                                  args.at(0), args.at(0));
    }
    if (what == "video") {
        return head + fmt::format(R"("ad","op":"show","scene":"{}","group":"{}","unit":"v_{}"}})", arg(1, "scn_video_settle"),
                                  args.at(0), args.at(0));
    }
    if (what == "close-inter") {
        // Here the scene is the first word after the name, as an interstitial has no watched or
        // early. The unit is a bare "i", not the "i_ist" of the show, so no expectation below
        // rests on the two units being equal.
        return head + fmt::format(R"("ad","op":"closed","scene":"{}","unit":"i","video":false,"rewarded":false}})",
                                  arg(0, "scn_insert_game_start"));
    }
    if (what == "close-video") {
        // Only the exact word "watched" gives a rewarded close; another word counts as closed
        // early.
        return head + fmt::format(R"("ad","op":"closed","scene":"{}","unit":"v","video":true,"rewarded":{}}})",
                                  arg(1, "scn_video_settle"), args.at(0) == "watched" ? "true" : "false");
    }
    if (what == "result") {
        // The word is copied unquoted into the JSON, so it has to be true or false for the entry
        // to be readable.
        return head + fmt::format(R"("ad","op":"video_result","scene":"{}","rewarded":{}}})", arg(1, "scn_video_settle"), args.at(0));
    }
    if (what == "pay") {
        // The type is written as a number, without quotes. The amount and the scale are the same
        // in each payment, so the cases can differ only by type and time.
        return head + fmt::format(R"("analytics","name":"obtain_gold","params":{{"obtain_type":{},"gold_num":240,"reward_scale":2}},)"
                                  R"("session":"18f76a8c700"}})",
                                  args.at(0));
    }
    // Marks a new start of the app: a trace may hold several, and times after it count from zero
    // again.
    if (what == "run") return head + R"("run","op":"start","seed":1,"scene":"Preload","data_dir":"/tmp/u"})";
    // Marks the test as failed but does not stop it, so a value still has to be returned.
    ADD_FAILURE() << "unknown short form " << shortForm;
    return "";
}

// Runs the whole path on short forms: build the text, read it, finish the audit. With the default
// policy the settings come from the trace's init line. The policy is taken by value, so a test can
// change its own copy and call again.
Audit AuditOf(const std::vector<std::string>& shortForms, Policy policy = {}) {
    std::string text;
    for (const std::string& s : shortForms) text += Entry(s) + "\n";
    Auditor auditor(std::move(policy));
    std::istringstream in(text);
    std::string problem;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function has to return an audit.
    EXPECT_TRUE(Read(in, "t.jsonl", auditor, problem)) << problem;
    return auditor.Finish();
}

using Found = std::vector<std::pair<Rule, double>>;

// Keeps the rule and the time and drops the wording, which has a test of its own. The audit's
// order is kept and compared, so for one show that breaks two rules the expected list must name
// them in the same order.
Found BreachesOf(const Audit& audit) {
    Found found;
    for (const Breach& b : audit.breaches) found.emplace_back(b.rule, b.t);
    return found;
}

// A run that keeps every rule: the 60 s interstitial group shows after the first race, then
// after the race that ends 60 s after its close; a watched video pays once.
const std::vector<std::string> kCleanRun = {
    "0 run", "0.3 init ist=60 rv=0 reset=on",
    "2 start", "35 end", "36 inter ist", "41 close-inter",
    "42 start", "65 end", "66 video rv", "71 close-video watched", "71 result true", "72 pay 4",
    "73 start", "100 end", "101 start", "130 end", "132 inter ist", "137 close-inter",
};

// The clean run passes with little to spare: its second interstitial, at 132, comes 91 s after the
// first one's close at 41 and 61 s after the video's close at 71, both over the 60 s cooldown. The
// first, at 36, is past the opening 30 s and follows a finished race.
TEST(AdAuditTest, EachRuleOnACleanAndABreachingRun) {
    struct Case {
        const char* name;
        // Most traces set the cooldown to 0 and end their first race at 35, past the opening 30 s,
        // so that only the rule under test can be broken.
        std::vector<std::string> trace;
        // The full list, not a sample: a breach too many fails the case just as a missing one
        // does, and an empty list means none at all.
        Found breaches;
    };
    // Times sit close to the limits. With a 60 s cooldown and a close at 41, a show at 100 is 59 s
    // later and breaches, while one at 101 after a close at 41.000001 is short by a microsecond
    // and passes. Without a close the count runs from the show: 36 to 95 is 59 s. A race started
    // under an interstitial is dated by the start signal, 37, not by the show at 36. In the
    // payments case types 4 and 6 need a watched video each, while type 7 does not.
    const Case cases[] = {
        {"a run that keeps every rule", kCleanRun, {}},
        // While a race runs.
        {"an interstitial during a race",
         {"0.3 init ist=0", "2 start", "35 end", "40 start", "50 inter ist", "60 end"}, {{Rule::InRace, 50}}},
        {"during a race still running at the trace's end",
         {"0.3 init ist=0", "2 start", "35 end", "40 start", "50 inter ist"}, {{Rule::InRace, 50}}},
        {"one in the race end's frame is after the race", {"0.3 init ist=0", "2 start", "35 end", "35 inter ist"}, {}},
        {"a race started while one was still up",
         {"0.3 init ist=0", "2 start", "35 end", "36 inter ist", "37 start", "41 close-inter", "60 end", "61 inter ist"},
         {{Rule::InRace, 37}}},
        {"a second start signal does not move the race's start",
         {"0.3 init ist=0", "2 start", "35 end", "40 start", "40.5 inter ist", "41 start", "60 end"}, {{Rule::InRace, 40.5}}},
        // On app start: the first 30 s, and before the first race ended.
        {"an interstitial in the first 30 s", {"0.3 init ist=0", "2 start", "20 end", "21 inter ist"}, {{Rule::AppStart, 21}}},
        {"one before the first race ended", {"0.3 init ist=0", "40 inter ist", "45 close-inter", "46 start", "60 end"}, {{Rule::AppStart, 40}}},
        {"a second run in the file starts the app again",
         {"0 run", "0.3 init ist=0", "2 start", "35 end", "36 inter ist", "0 run", "0.3 init ist=0", "40 inter ist"},
         {{Rule::AppStart, 40}}},
        // Right after another interstitial.
        {"two with no race between (the resume one after the finish one)",
         {"0.3 init ist=0 awake=0", "2 start", "35 end", "36 inter ist", "50 inter awake scn_insert_awake"},
         {{Rule::BackToBack, 50}}},
        {"a race under way at the first does not count",
         {"0.3 init ist=0", "2 start", "35 end", "36 inter ist", "37 close-inter", "40 start", "45 inter ist", "60 end",
          "61 inter ist"},
         {{Rule::InRace, 45}, {Rule::BackToBack, 45}, {Rule::BackToBack, 61}}},
        // The cooldown, from the previous one's close.
        {"closer than the cooldown to the previous close",
         {"0.3 init ist=60", "2 start", "35 end", "36 inter ist", "41 close-inter", "42 start", "90 end", "100 inter ist"},
         {{Rule::Cooldown, 100}}},
        {"the cooldown of the group shown counts",
         {"0.3 init ist=60 short=10", "2 start", "35 end", "36 inter short", "37 close-inter", "38 start", "50 end",
          "51 inter ist", "52 close-inter", "53 start", "70 end", "71 inter short"},
         {{Rule::Cooldown, 51}}},
        {"exactly the cooldown, to the trace's microsecond",
         {"0.3 init ist=60", "2 start", "35 end", "36 inter ist", "41.000001 close-inter", "42 start", "90 end", "101 inter ist"}, {}},
        {"without its close, from its show",
         {"0.3 init ist=60", "2 start", "35 end", "36 inter ist", "42 start", "90 end", "95 inter ist"},
         {{Rule::InRace, 42}, {Rule::Cooldown, 95}}},
        // Right after a video, where the country restarts the cooldowns after one.
        {"an interstitial within the cooldown of a closed video",
         {"0.3 init ist=60 rv=0 reset=on", "2 start", "35 end", "36 video rv", "41 close-video early", "41 result false",
          "42 start", "90 end", "91 inter ist"},
         {{Rule::AfterVideo, 91}}},
        {"the flag off", {"0.3 init ist=60 rv=0", "2 start", "35 end", "36 video rv", "41 close-video early", "42 start",
                          "90 end", "91 inter ist"}, {}},
        {"a whole cooldown after the video",
         {"0.3 init ist=60 rv=0 reset=on", "2 start", "35 end", "36 video rv", "41 close-video watched", "41 result true",
          "42 start", "100 end", "101 inter ist"},
         {}},
        // Rewards only for videos watched to the end.
        {"the caller told of a reward for a video closed early",
         {"0.3 init rv=0", "36 video rv", "41 close-video early", "41 result true"}, {{Rule::UnearnedReward, 41}}},
        {"the caller told of a reward with no video closed",
         {"0.3 init rv=0", "41 result true", "50 video rv", "55 close-video watched", "55 result true", "56 result true"},
         {{Rule::UnearnedReward, 41}, {Rule::UnearnedReward, 56}}},
        {"video coins paid after a video closed early, or paid twice",
         {"0.3 init rv=0", "36 video rv", "41 close-video early", "41 result false", "42 pay 4", "50 video rv",
          "55 close-video watched", "55 result true", "56 pay 6", "57 pay 6", "58 pay 7"},
         {{Rule::UnearnedReward, 42}, {Rule::UnearnedReward, 57}}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure's message; the loop goes on, so one run reports all
        // failing cases.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BreachesOf(AuditOf(c.trace)), c.breaches);
    }
}

// The same trace is audited three times, changing only the policy, so the differences in breaches
// come from the given values alone.
TEST(AdAuditTest, TheCommandLinesPolicyWinsOverTheTraces) {
    const std::vector<std::string> trace = {"0.3 init ist=60 rv=0 reset=on", "2 start", "35 end",   "36 video rv",
                                            "41 close-video watched",        "42 start", "90 end",  "91 inter ist",
                                            "96 close-inter",                "97 start", "120 end", "130 inter ist"};
    // With the trace's own settings, 91 is 50 s after the video's close at 41 and 130 is 34 s
    // after the interstitial's close at 96, both under 60.
    EXPECT_EQ(BreachesOf(AuditOf(trace)), (Found{{Rule::AfterVideo, 91}, {Rule::Cooldown, 130}}));
    Policy given;
    // An explicit false overrides the trace's reset=on. Leaving the field unset is a different
    // state, in which the trace decides.
    given.resetAfterVideo = false;
    // 30 is chosen to lie below the 34 s gap before the show at 130, which therefore passes now.
    given.cooldowns = {{"ist", 30}};
    given.startSeconds = 0.0;
    EXPECT_EQ(BreachesOf(AuditOf(trace, given)), Found{});
    // The opening period now reaches past the show at 91 but not the one at 130, so just one
    // breach is expected.
    given.startSeconds = 100.0;
    EXPECT_EQ(BreachesOf(AuditOf(trace, given)), (Found{{Rule::AppStart, 91}}));
}

TEST(AdAuditTest, TheUnitsKindDecidesWhatAShowIs) {
    Policy given;
    given.cooldowns = {{"g", 0}};
    // The last entry contradicts its own name: "i_g" is listed as a video and is shown in an
    // interstitial's scene, so a reader that went by names would count it wrongly.
    given.formats = {{"native", "native.interstitial"}, {"strip", "banner"}, {"i_g", "reward.video"}};
    // The text stops inside the unit's value; each unit code added below closes the quote, the
    // object and the line. There is no init line, so the formats can come only from the given
    // policy.
    const std::string show = R"({"t":10,"kind":"ad","op":"show","scene":"scn_insert_game_start","group":"g","unit":")";
    std::istringstream in(show + "native\"}\n" + show + "strip\"}\n" + show + "i_g\"}\n");
    Auditor auditor(given);
    std::string problem;
    ASSERT_TRUE(Read(in, "t.jsonl", auditor, problem)) << problem;
    const Audit audit = auditor.Finish();
    EXPECT_EQ(audit.interstitials.size(), 1u) << "a native interstitial is full-screen too; a banner is neither";
    EXPECT_EQ(audit.videos.size(), 1u) << "the unit's kind over the placement's name";
}

TEST(AdAuditTest, WhatTheTraceDoesNotSayIsNotedAndNotChecked) {
    // No init line: the placement names give the kinds; the cooldowns are not known.
    const Audit audit = AuditOf({"2 start", "35 end", "36 inter ist", "37 close-inter", "40 video rv", "45 close-video watched",
                                 "46 start", "80 end", "81 inter ist"});
    // The show at 81 is 44 s after the last interstitial's close and 36 s after the video's.
    // Without a cooldown neither gap can be judged, so neither is a breach.
    EXPECT_EQ(BreachesOf(audit), Found{});
    EXPECT_EQ(audit.interstitials.size(), 2u);
    EXPECT_EQ(audit.videos.size(), 1u);
    // Two interstitials of the group were shown, yet the whole list holds one note: the note is
    // made per group, not per show.
    EXPECT_EQ(audit.notes, std::vector<std::string>{"group ist: its cooldown is not known (no `ad` init line and no --config), "
                                                    "so its spacing is not checked"});
    // The cooldowns given, the country flag not: an interstitial soon after a video passes, noted.
    Policy given;
    // The show at 71 comes 26 s after the video's close at 45, inside these 30 s, so it would be a
    // breach if the flag were known to be on.
    given.cooldowns = {{"ist", 30}};
    const Audit noFlag = AuditOf({"2 start", "35 end", "40 video rv", "45 close-video watched", "46 start", "70 end", "71 inter ist"},
                                 given);
    EXPECT_EQ(BreachesOf(noFlag), Found{});
    // Must stop the test here, as the next line reads the first note.
    ASSERT_EQ(noFlag.notes.size(), 1u);
    EXPECT_NE(noFlag.notes[0].find("needResetInsertCdAfterWatchFinishVideo is not known"), std::string::npos) << noFlag.notes[0];
}

TEST(AdAuditTest, BreachesSayWhatHappenedAndWhen) {
    // The one show at 10 breaks two rules, and the reward told at 31 a third. Being both in the
    // first 30 s and before the first race's end still gives a single app start breach.
    const Audit audit = AuditOf({"0.3 init ist=60 rv=0 reset=on", "2 start", "10 inter ist", "25 end", "30 video rv",
                                 "31 close-video early", "31 result true"});
    ASSERT_EQ(audit.breaches.size(), 3u);
    // Measured from the start signal: 10 minus 2 is 8.0 s.
    EXPECT_EQ(audit.breaches[0].reason, "interstitial scn_insert_game_start (ist) shown 8.0 s into the race started at 2.0 s");
    // Counted from the trace's time zero, not from the init line at 0.3, which would give 9.7 s.
    EXPECT_EQ(audit.breaches[1].reason,
              "interstitial scn_insert_game_start (ist) shown 10.0 s after the app started (the first 30.0 s are ad-free)");
    EXPECT_EQ(audit.breaches[2].reason,
              "the game was told video scn_video_settle earned its reward, but it closed at 31.0 s before its end");
}

TEST(AdAuditTest, LinesThatAreNotTraceEntriesStopTheAuditNamingTheLine) {
    const struct {
        // The cases go from text that is no object, through objects without a usable time or kind,
        // to known entries with a field missing or of the wrong type. A valid JSON array is
        // refused too, and neither "1" for a number nor 1 for a true or false is converted.
        const char* line;
        const char* problem;
    } cases[] = {
        {"not json", "t.jsonl:3: not a JSON object"},
        {"[1,2]", "t.jsonl:3: not a JSON object"},
        {R"({"t":1,"f":2,"kind":"ad","op":"sh)", "t.jsonl:3: not a JSON object"},
        {R"({"f":2,"kind":"ad","op":"show"})", "t.jsonl:3: not a trace entry (no number \"t\" and text \"kind\")"},
        {R"({"t":"1","kind":"ad"})", "t.jsonl:3: not a trace entry (no number \"t\" and text \"kind\")"},
        {R"({"t":1,"kind":"ad","op":"show","scene":"s","unit":"u"})", "t.jsonl:3: ad show entry without a \"group\" text"},
        {R"({"t":1,"kind":"ad","op":"closed","scene":"s","video":1,"rewarded":false})",
         "t.jsonl:3: ad closed entry without a \"video\" true or false"},
        {R"({"t":1,"kind":"ad","op":"video_result","scene":"s"})",
         "t.jsonl:3: ad video_result entry without a \"rewarded\" true or false"},
        {R"({"t":1,"kind":"msg","payload":0})", "t.jsonl:3: msg entry without a \"type\" text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The bad line is the third: a valid entry, then an empty line, which is passed over but
        // still counted. A valid entry follows, so reading has to fail on the bad line itself and
        // not merely at the end of the input.
        std::istringstream in(Entry("0 run") + "\n\n" + c.line + "\n" + Entry("1 start") + "\n");
        Auditor auditor;
        std::string problem;
        EXPECT_FALSE(Read(in, "t.jsonl", auditor, problem));
        EXPECT_EQ(problem, c.problem);
    }
    // Other kinds and ops pass unread, whatever their fields.
    std::istringstream other(R"({"t":1,"kind":"audio","op":7})" "\n" R"({"t":2,"kind":"ad","op":"request"})" "\n");
    // Both lines still have a number "t" and a text "kind", which each entry needs. The "op" that
    // is a number does no harm, because it is not looked at for that kind.
    Auditor auditor;
    std::string problem;
    EXPECT_TRUE(Read(other, "t.jsonl", auditor, problem)) << problem;
}

TEST(AdAuditTest, LongInputsReportTheirProgress) {
    std::string text;
    while (text.size() < 3000) text += Entry("1.5 end") + "\n";
    // Each line is 85 bytes long, so the text stops growing at 36 lines, 3060 bytes: enough for
    // three reports and well short of a fourth.
    std::istringstream in(text);
    std::vector<std::uint64_t> heard;
    // The lambda captures nothing; the list of counts reaches it through the user pointer, the
    // last value here, and so has to outlive the call to Read.
    Progress progress{text.size(), 1000, [](std::uint64_t done, std::uint64_t, void* user) {
                          static_cast<std::vector<std::uint64_t>*>(user)->push_back(done);
                      },
                      &heard};
    Auditor auditor;
    std::string problem;
    ASSERT_TRUE(Read(in, "t.jsonl", auditor, problem, progress));
    // Also guards the loop below from passing on an empty list.
    ASSERT_EQ(heard.size(), 3u) << "every 1000 bytes";
    // A lower bound, since a count may overshoot its step: the first line end past 1000 is that of
    // the twelfth line, at 1020.
    for (std::size_t i = 0; i < heard.size(); ++i) EXPECT_GE(heard[i], 1000 * (i + 1));
}

TEST(AdAuditTest, TheConfigurationComesFromTheAdConfigOrTheRemoteValuesFile) {
    // Group "r" has no cooldown on purpose, to show that it is read as 0 and not left out. The
    // formats are taken from the units list by code.
    constexpr const char* kCfg = R"({"scenes": [{"code": "scn_insert_game_start", "groups": [{"group": "g"}]}],
      "groups": [{"code": "g", "cooldown": 45, "units": [{"unit": "u"}]}, {"code": "r", "units": [{"unit": "v"}]}],
      "units": [{"code": "u", "platform": "admob", "format": "interstitial"},
                {"code": "v", "platform": "unity", "format": "reward.video"}]})";
    // The comparator is spelled out because maps can be compared only when their types are the
    // same, and this has to match the policy's field.
    const std::map<std::string, int, std::less<>> cooldowns{{"g", 45}, {"r", 0}};
    const std::map<std::string, std::string, std::less<>> formats{{"u", "interstitial"}, {"v", "reward.video"}};
    Policy policy;
    std::string problem;
    ASSERT_TRUE(ReadConfig(kCfg, "cfg.json", policy, problem)) << problem;
    EXPECT_EQ(policy.cooldowns, cooldowns);
    EXPECT_EQ(policy.formats, formats);

    // The value is found under its plain name and under one with a store prefix.
    for (const std::string key : {"Ad_Cfg_V6", "and_store_Ad_Cfg_V6"}) {
        // A new policy on each pass, so that the second key can't succeed on what the first one
        // left behind.
        Policy remote;
        // The configuration is nested as a JSON object, not as quoted text. Its braces need no
        // doubling, as fmt reads escapes in the format string only, not in the arguments.
        ASSERT_TRUE(ReadRemoteValues(fmt::format(R"({{"values": {{"{}": {}, "Ignore_Event": "x"}}}})", key, kCfg), "rc.json", remote,
                                     problem))
            << problem;
        EXPECT_EQ(remote.cooldowns, cooldowns) << key;
    }

    const struct {
        const char* text;
        // Chooses the reader, and with it the file name the message has to begin with.
        bool remote;
        // Only the beginning is compared: it holds the file and the place, such as 2:1 for the
        // brace that opens the second line, and the rest of the wording stays free.
        const char* starts;
    } bad[] = {
        {R"({"groups": [{"code": "g", "cooldown": "x"}]})", false, "cfg.json: groups[0].cooldown: expects"},
        {"{\"groups\": [\n}", false, "cfg.json: 2:1:"},
        {R"({"values": {"Ignore_Event": "x"}})", true, "rc.json: no Ad_Cfg_V6 value"},
        {R"({"answer": "failed", "values": {"Ad_Cfg_V6": {}}})", true, "rc.json: its answer is not \"ok\""},
        {"{\"values\": 3", true, "remote values file 'rc.json' line 1"},
        {R"({"values": {"Ad_Cfg_V6": {"units": 3}}})", true, "rc.json: Ad_Cfg_V6: units:"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        Policy p;
        // The problem text is shared by all cases, so each failing read has to replace it for the
        // prefix check to hold.
        EXPECT_FALSE(b.remote ? ReadRemoteValues(b.text, "rc.json", p, problem) : ReadConfig(b.text, "cfg.json", p, problem));
        EXPECT_TRUE(problem.starts_with(b.starts)) << problem;
    }
}

TEST(AdAuditTest, TheSummaryCountsRacesAdsRewardsAndBreaches) {
    // A copy, as the clean run is shared. The show added at 150 lies in the fifth race and 13 s
    // after the close at 137 with no finished race between, so this one show makes all three
    // breaches. The video's close at 71 is 79 s back and adds none.
    std::vector<std::string> trace = kCleanRun;
    trace.push_back("140 start");
    trace.push_back("150 inter ist");
    const std::string table = Table(AuditOf(trace));
    // The rows are matched with their bars, so the total "| breaches | 3 |" can't be confused with
    // a row for one rule. The fifth race counts although it has no end.
    for (const char* row : {"| races | 5 |", "| interstitials shown | 3 |", "| videos shown | 1 |", "| videos watched to the end | 1 |",
                            "| rewards given | 1 |", "| coin payments for videos | 1 |", "| breaches: in_race | 1 |",
                            "| breaches: cooldown | 1 |", "| breaches: back_to_back | 1 |", "| breaches | 3 |"}) {
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
    }
}

TEST(AdAuditTest, ThePictureDrawsRacesAdsAndBreachesOnOneTimeline) {
    // Both cooldowns are 0 and the first race ends at 40, so the show at 75 breaks only the rule
    // on running races and gives the breach row one mark.
    const Audit audit = AuditOf({"0.3 init ist=0 rv=0", "10 start", "40 end", "50 video rv", "55 close-video watched",
                                 "60 video rv", "62 close-video early", "70 start", "75 inter ist", "100 end"});
    const Image image = Draw(audit);
    // Made from the same audit as the picture, so the checks can ask for a time and a row instead
    // of fixed pixel positions.
    const Layout layout = LayoutOf(audit);
    // The middle of a row keeps the sample away from the row's edges.
    const auto middle = [](int row) { return Layout::RowTop(row) + Layout::kRow / 2; };
    EXPECT_EQ(image.At(layout.X(25), middle(Layout::Races)), kRaceColour);
    EXPECT_NE(image.At(layout.X(45), middle(Layout::Races)), kRaceColour) << "no bar between races";
    EXPECT_EQ(image.At(layout.X(85), middle(Layout::Races)), kRaceColour);
    EXPECT_EQ(image.At(layout.X(75), middle(Layout::Interstitials)), kInterstitialColour);
    EXPECT_EQ(image.At(layout.X(50), middle(Layout::Videos)), kWatchedColour);
    // 53 lies between the show at 50 and the close at 55, which proves a bar with a length and not
    // just a mark at the show.
    EXPECT_EQ(image.At(layout.X(53), middle(Layout::Videos)), kWatchedColour) << "up until its close";
    // This video closed at 62 before its end, so it has to differ in colour from the watched one.
    EXPECT_EQ(image.At(layout.X(60), middle(Layout::Videos)), kUnwatchedColour);
    EXPECT_EQ(image.At(layout.X(75), middle(Layout::Breaches)), kBreachColour);
    EXPECT_NE(image.At(layout.X(50), middle(Layout::Breaches)), kBreachColour);

    const auto dir = rolltest::MakeScratchDir("roll-adaudit");
    std::string problem;
    EXPECT_TRUE(WritePng(image, dir / "a.png", problem)) << problem;
    EXPECT_GT(std::filesystem::file_size(dir / "a.png"), 0u);
    // The folder is missing on purpose: writing has to fail and name the path, not create the
    // folder. The text was last used by the successful write, so finding the folder's name shows
    // that it was set by this call.
    EXPECT_FALSE(WritePng(image, dir / "no-such-folder" / "a.png", problem));
    EXPECT_NE(problem.find("no-such-folder"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace adaudit
