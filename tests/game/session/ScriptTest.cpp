// Reading input scripts: each bad step is refused before a run, with the file, the step
// number and the value; the good forms keep their meaning.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "game/session/Script.h"
#include "tests/support/ScratchDir.h"

namespace session::test {
namespace {

// Writes script text to a scratch file, reads it with ReadScript and judges what comes back; no
// step is ever run. A refused script gives an empty result and an error text, which the table of
// bad scripts checks by prefix and fragment. The later tests take accepted scripts and look at the
// fields of each step. ReadScript's result must be tested before it is used, so those tests stop
// at the first assertion if a good script is refused.
class ScriptFile : public ::testing::Test {
protected:
    ~ScriptFile() override {
        // The overload with an error code does not throw on a failed removal. A destructor is
        // noexcept by default, so an exception leaving it would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Writes `text` as the script file and returns its path.
    const std::string& Write(const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller reads the file. Opening it also truncates, so each call replaces the
        // script written before; binary mode keeps the bytes as given.
        std::ofstream(path_, std::ios::binary) << text;
        // This refers to the fixture's member, so it stays valid for the whole test and is the
        // same path on every call.
        return path_;
    }
    // Must stay declared before path_, which is built from it: members are initialised in the
    // order of their declaration.
    std::filesystem::path dir_ = rolltest::MakeScratchDir("roll-script-test");
    std::string path_ = (dir_ / "script.json").string();
};

// One refused script and a piece of the error it must give. The piece is searched for, not
// compared whole, so an entry may hold just the tail that quotes the value, such as "not 1.5", or
// stop in the middle of a long list of allowed names. A row with the full wording for one key lets
// the other rows for that key stay short.
struct BadScript {
    const char* text;
    const char* message;  // after "<file>: "
};

// The second step of each script is the bad one, so that the number is seen to be counted.
constexpr BadScript kBadScripts[] = {
    {R"([{"wait": 1}, {"wait": -1}])", R"(step 2: "wait" must be a number of seconds from 0 to 1e7, not -1)"},
    {R"([{"wait": 1}, {"wait": 1e8}])", R"(step 2: "wait" must be a number of seconds from 0 to 1e7, not 100000000.0)"},
    {R"([{"wait": 1}, {"wait": "1"}])", R"(step 2: "wait" must be a number of seconds from 0 to 1e7, not "1")"},
    {R"([{"wait": 1}, {"wait": true}])", R"(step 2: "wait" must be a number of seconds from 0 to 1e7, not true)"},
    {R"([{"wait": 1}, {"wait": null}])", R"(step 2: "wait" must be a number of seconds from 0 to 1e7, not null)"},
    {R"([{"wait": 1}, {"wait": 1, "do": "press"}])", R"(step 2: "wait" takes no other keys)"},
    {R"([{"wait": 1}, {"wait_for": "race_end"}])", R"(step 2: "wait_for" needs a "timeout" in seconds)"},
    {R"([{"wait": 1}, {"wait_for": "race_end", "timeout": -5}])",
     R"(step 2: "timeout" must be a number of seconds from 0 to 1e7, not -5)"},
    {R"([{"wait": 1}, {"wait_for": "race_end", "timeout": 1e300}])",
     R"(step 2: "timeout" must be a number of seconds from 0 to 1e7, not 1e+300)"},
    {R"([{"wait": 1}, {"wait_for": "race_end", "timeout": [1]}])",
     R"(step 2: "timeout" must be a number of seconds from 0 to 1e7, not [1])"},
    {R"([{"wait": 1}, {"wait_for": 7, "timeout": 1}])", R"(step 2: "wait_for" must be race_end, or )"},
    {R"([{"wait": 1}, {"wait_for": "window_open:", "timeout": 1}])", R"(not "window_open:")"},
    {R"([{"wait": 1}, {"wait_for": "track:Sand:exit:00", "timeout": 1}])", R"(not "track:Sand:exit:00")"},
    {R"([{"wait": 1}, {"wait_for": "track:Sand:exit:-2", "timeout": 1}])", R"(not "track:Sand:exit:-2")"},
    {R"([{"wait": 1}, {"wait_for": "track:Sand:exit:100", "timeout": 1}])", R"(not "track:Sand:exit:100")"},
    {R"([{"wait": 1}, {"wait_for": "track:Sand:exit:99999999999999999999", "timeout": 1}])",
     R"(not "track:Sand:exit:99999999999999999999")"},
    {R"([{"wait": 1}, {"wait_for": "race_end", "timeout": 1, "grade": 0}])", R"(step 2: unknown key "grade")"},
    {R"([{"wait": 1}, {"do": "advance_clock"}])", R"(step 2: "advance_clock" needs "seconds")"},
    {R"([{"wait": 1}, {"do": "advance_clock", "seconds": 1e308}])",
     R"(step 2: "seconds" of "advance_clock" must be a number from -4102444800 to 4102444800, not 1e+308)"},
    {R"([{"wait": 1}, {"do": "advance_clock", "seconds": -1e10}])", R"(not -10000000000.0)"},
    {R"([{"wait": 1}, {"do": "advance_clock", "seconds": "3600"}])", R"(not "3600")"},
    {R"([{"wait": 1}, {"do": "start", "grade": 3}])", R"(step 2: "grade" of "start" must be 0, 1 or 2, not 3)"},
    {R"([{"wait": 1}, {"do": "start", "grade": -1}])", R"(not -1)"},
    {R"([{"wait": 1}, {"do": "start", "grade": 4294967297}])", R"(not 4294967297)"},
    {R"([{"wait": 1}, {"do": "start", "grade": 18446744073709551615}])", R"(not 18446744073709551615)"},
    {R"([{"wait": 1}, {"do": "start", "grade": 1.5}])", R"(not 1.5)"},
    {R"([{"wait": 1}, {"do": "start", "grade": "0"}])", R"(not "0")"},
    {R"([{"do": "open_window"}])", R"(step 1: "open_window" needs an "id" naming a window such as "RACING_WHEEL_BOX", not nothing)"},
    {R"([{"do": "open_window", "id": "CHESTS"}])", R"(not "CHESTS")"},
    {R"([{"do": "open_window", "id": 12}])", R"(not 12)"},
    {R"([{"do": "open_window", "id": "FINISH", "args": [95]}])", R"(unknown key "args")"},
    {R"([{"wait": 1}, {"do": "press", "seconds": 1}])", R"(step 2: "press" takes no other keys)"},
    {R"([{"wait": 1}, {"do": "jump"}])", R"(step 2: unknown "do": "jump")"},
    {R"([{"wait": 1}, {"do": "sdk_event"}])", R"(step 2: "sdk_event" needs a "name": one of remote_config_ready, )"},
    {R"([{"wait": 1}, {"do": "sdk_event", "event": "remote_config_ready"}])",
     R"(step 2: "sdk_event" needs a "name": one of remote_config_ready, )"},
    {R"([{"wait": 1}, {"do": "sdk_event", "name": "ready"}])", R"(tracking_answer, sign_in_state; not "ready")"},
    {R"([{"wait": 1}, {"do": "sdk_event", "name": 3}])", R"(tracking_answer, sign_in_state; not 3)"},
    {R"([{"wait": 1}, {"do": "sdk_event", "name": "remote_config_ready", "ok": true}])",
     R"(step 2: "sdk_event" remote_config_ready takes no other keys, not "ok")"},
    {R"([{"wait": 1}, {"do": "sdk_event", "name": "deep_link"}])", R"(step 2: "sdk_event" deep_link needs "url")"},
    {R"([{"wait": 1}, {"do": "sdk_event", "name": "deep_link", "url": 5}])", R"(step 2: "url" must be a text, not 5)"},
    {R"([{"wait": 1}, {"do": "sdk_event", "name": "deep_link", "link": "x"}])",
     R"(step 2: "sdk_event" deep_link takes only "url", not "link")"},
    {R"([{"wait": 1}, {"do": "sdk_event", "name": "referrer", "referrer": null}])",
     R"("referrer" must be a text, not null)"},
    {R"([{"wait": 1}, {"do": "sdk_event", "name": "remote_config_fetched", "ok": 1}])",
     R"(step 2: "ok" must be true or false, not 1)"},
    {R"([{"wait": 1}, {"do": "sdk_event", "name": "tracking_answer", "allowed": "yes"}])",
     R"("allowed" must be true or false, not "yes")"},
    {R"([{"wait": 1}, {"do": "sdk_event", "name": "attribution"}])", R"(step 2: "sdk_event" attribution needs "data")"},
    {R"([{"wait": 1}, {"do": "sdk_event", "name": "attribution", "data": ["a"]}])",
     R"(step 2: "data" must be an object of texts, not ["a"])"},
    {R"([{"wait": 1}, {"do": "sdk_event", "name": "attribution", "data": {"ad_network": 1}}])",
     R"(step 2: "data" must be an object of texts; "ad_network" is 1)"},
    {R"([{"wait": 1}, {"do": "tap"}])", R"(step 2: "tap" needs a "target": a path of UI names)"},
    {R"([{"wait": 1}, {"do": "click", "target": 5}])", R"(step 2: "target" must be a text, not 5)"},
    {R"([{"wait": 1}, {"do": "tap", "target": ""}])", R"(each at least one character, not "")"},
    {R"([{"wait": 1}, {"do": "tap", "target": "SettingWindow//barSound"}])", R"(not "SettingWindow//barSound")"},
    {R"([{"wait": 1}, {"do": "click", "target": "/SettingWindow"}])", R"(not "/SettingWindow")"},
    {R"([{"wait": 1}, {"do": "click", "target": "SettingWindow/"}])", R"(not "SettingWindow/")"},
    {R"([{"wait": 1}, {"do": "tap", "target": "A", "at": [1, 2]}])", R"(step 2: unknown key "at")"},
    {R"([{"wait": 1}, {"do": "sdk_event", "name": "sign_in_state"}])", R"(step 2: "sdk_event" sign_in_state needs "signed_in")"},
    {R"([{"wait": 1}, {"do": "ad_result"}])", R"(step 2: "ad_result" needs "filled" or "rewarded" (true or false))"},
    {R"([{"wait": 1}, {"do": "ad_result", "filled": "no"}])", R"(step 2: "filled" must be true or false, not "no")"},
    {R"([{"wait": 1}, {"do": "ad_result", "rewarded": 0}])", R"(step 2: "rewarded" must be true or false, not 0)"},
    {R"([{"wait": 1}, {"do": "ad_result", "filled": true, "network": "google"}])",
     R"(step 2: "network" must be one of admob, facebook, unity, )"},
    {R"([{"wait": 1}, {"do": "ad_result", "filled": true, "network": 3}])", R"(taurus; not 3)"},
    {R"([{"wait": 1}, {"do": "ad_result", "rewarded": true, "network": "admob"}])",
     R"(step 2: "network" of "ad_result" goes with "filled")"},
    {R"([{"wait": 1}, {"do": "ad_result", "filled": true, "scene": "x"}])",
     R"(step 2: unknown key "scene" ("ad_result" takes network, filled, rewarded))"},
    {R"([{"wait": 1}, {"do": 1}])", R"(step 2: "do" must be a text)"},
    {R"([{"wait": 1}, {}])", R"(step 2: a step needs "wait", "wait_for" or "do")"},
    {R"([{"wait": 1}, 5])", R"(step 2: a step must be an object)"},
    // The whole file.
    {R"([{"wait": 1e999}])", "not valid JSON: number overflow parsing '1e999'"},
    {R"([{"wait": 1},)", "not valid JSON: parse error"},
    {R"({"wait": 1})", "a script is a JSON array of steps"},
    {"", "not valid JSON"},
};

TEST_F(ScriptFile, EachBadStepIsRefusedWithTheFileTheStepAndTheValue) {
    // The checks in the loop are EXPECTs, so one wrong entry does not hide the ones after it.
    for (const auto& bad : kBadScripts) {
        const std::string& file = Write(bad.text);
        // Made afresh for each entry, so a message left by the entry before cannot satisfy the
        // checks.
        std::string error;
        EXPECT_FALSE(ReadScript(file, error)) << bad.text;
        // Searching backwards from position 0 can only match at 0, so this asks whether the error
        // starts with the file's path and a colon.
        EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << "the file is not named first: " << error;
        EXPECT_NE(error.find(bad.message), std::string::npos) << bad.text << "\n  gave: " << error;
    }
}

TEST_F(ScriptFile, AFileTooLargeToBeAScriptIsRefusedWithoutReadingItAll) {
    // Builds a well-formed script, so that only its size can be the reason for refusing it. Each
    // repeated step adds 13 characters to the opening bracket, and the loop stops at 1048581, the
    // first length not below 1048576. The closing step and bracket add 12, which gives 1048593
    // bytes, 17 over the limit.
    std::string text = "[";
    while (text.size() < (1u << 20)) text += R"({"wait": 0}, )";
    text += R"({"wait": 0}])";
    std::string error;
    EXPECT_FALSE(ReadScript(Write(text), error));
    // Matches only the part about size; a JSON error here would mean that the text was parsed in
    // spite of its length.
    EXPECT_NE(error.find("larger than 1048576 bytes"), std::string::npos) << error;
    // The device has no end and no useful length to ask for, so the reader has to stop by counting
    // the bytes it takes in. A reader that trusted a reported size, or read to the end first,
    // would fail or hang here.
    EXPECT_FALSE(ReadScript("/dev/zero", error)) << "an endless device is not read to its end";
    // Compared whole, unlike the table's fragments: the path as it was passed in, the limit and
    // the reason.
    EXPECT_EQ(error, "/dev/zero: larger than 1048576 bytes; a script is a short list of steps");
}

// The counterpart of the range entries in the table: the last accepted value on each side, where
// the table holds values beyond it. For the exit number, -1 and 99 are read here while -2 and 100
// are refused there; for the grade, 0 and 2 are read while -1 and 3 are refused. Moving a limit
// means changing both places.
TEST_F(ScriptFile, TheEdgesOfEachRangeAreRead) {
    const std::string& file = Write(R"([{"wait": 0}, {"wait": 1e7}, {"wait_for": "track:Sand:exit:-1", "timeout": 0},
        {"wait_for": "track:Sand:exit:99", "timeout": 1e7}, {"wait_for": "track:Sand:exit:0", "timeout": 2.5},
        {"do": "advance_clock", "seconds": -4102444800}, {"do": "advance_clock", "seconds": 4102444800},
        {"do": "start", "grade": 0}, {"do": "start", "grade": 2}, {"do": "start"}])");
    std::string error;
    const auto steps = ReadScript(file, error);
    ASSERT_TRUE(steps) << error;
    // The checks below index into the list without bounds checks, so its length is settled first.
    ASSERT_EQ(steps->size(), 10u);
    using Op = ScriptStep::Op;
    EXPECT_EQ((*steps)[1].op, Op::Wait);
    // The field `seconds` serves several kinds of step: the length of a wait here, the timeout of
    // a wait_for in step 3 and the signed shift of the clock in step 5, counting from 0. The
    // step's op tells which one is meant.
    EXPECT_EQ((*steps)[1].seconds, 1e7);
    // The event is kept as the whole text, with the exit number still inside it.
    EXPECT_EQ((*steps)[3].event, "track:Sand:exit:99");
    EXPECT_EQ((*steps)[3].seconds, 1e7);
    EXPECT_EQ((*steps)[5].op, Op::AdvanceClock);
    EXPECT_EQ((*steps)[5].seconds, -4102444800.0);
    EXPECT_EQ((*steps)[7].grade, 0);
    EXPECT_EQ((*steps)[8].grade, 2);
    // A missing grade becomes 1, the middle of the three, and not 0, which a plainly zeroed field
    // would give.
    EXPECT_EQ((*steps)[9].grade, 1) << "a start without a grade is what a tap gives";
}

// Only the slash separates names. "A b/c.d" gives the two names "A b" and "c.d", so spaces and
// dots belong to a name, and a path without a slash is a list of one. The table covers the paths
// that would yield an empty name.
TEST_F(ScriptFile, TapAndClickStepsCarryTheirTargetAsNames) {
    const std::string& file = Write(R"([{"do": "tap", "target": "SettingWindow/frmBtn/barSound"},
        {"do": "click", "target": "BtnSetting"}, {"do": "click", "target": "A b/c.d"}])");
    std::string error;
    const auto steps = ReadScript(file, error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 3u);
    EXPECT_EQ((*steps)[0].op, ScriptStep::Op::Tap);
    EXPECT_EQ((*steps)[0].target, (std::vector<std::string>{"SettingWindow", "frmBtn", "barSound"}));
    EXPECT_EQ((*steps)[1].op, ScriptStep::Op::Click);
    EXPECT_EQ((*steps)[1].target, (std::vector<std::string>{"BtnSetting"}));
    EXPECT_EQ((*steps)[2].target, (std::vector<std::string>{"A b", "c.d"}));
}

// Events of different kinds share a few payload fields. `ok` holds the key "ok" of a fetch,
// "allowed" of a tracking answer and "signed_in" of a sign-in state; `text` holds the url of a
// deep link or the referrer; `data` holds the texts of an attribution. The kind tells how to read
// them.
TEST_F(ScriptFile, SdkStepsCarryTheirEventAndPayloadAndMakeTheScriptPlayThePlatform) {
    const std::string& file = Write(R"([{"do": "sdk_event", "name": "remote_config_ready"},
        {"do": "sdk_event", "name": "remote_config_fetched"},
        {"do": "sdk_event", "name": "remote_config_fetched", "ok": false},
        {"do": "sdk_event", "name": "tracking_answer", "allowed": false},
        {"do": "sdk_event", "name": "deep_link", "url": "roll://x"},
        {"do": "sdk_event", "name": "referrer", "referrer": "utm_source=a"},
        {"do": "sdk_event", "name": "attribution", "data": {"ad_network": "n", "campaign_name": ""}},
        {"do": "sdk_event", "name": "sign_in_state", "signed_in": false}])");
    std::string error;
    const auto steps = ReadScript(file, error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 8u);
    using Kind = game::SdkEventKind;
    // The return type is spelled out so that the lambda hands back a reference into the list; a
    // deduced type would copy the event at each use.
    const auto& e = [&](std::size_t i) -> const game::SdkEvent& { return (*steps)[i].sdkEvent; };
    EXPECT_EQ((*steps)[0].op, ScriptStep::Op::SdkEvent);
    EXPECT_EQ(e(0).kind, Kind::RemoteConfigReady);
    // Step 1 has no "ok" key and step 2 says false, so the pair shows both the default and the
    // override.
    EXPECT_TRUE(e(1).ok) << "a fetch succeeds unless the step says not";
    EXPECT_FALSE(e(2).ok);
    EXPECT_EQ(e(3).kind, Kind::TrackingAnswer);
    EXPECT_FALSE(e(3).ok);
    EXPECT_EQ(e(4).text, "roll://x");
    EXPECT_EQ(e(5).text, "utm_source=a");
    // The empty campaign name must survive as an entry of its own: a key given with no text is not
    // the same as a key left out.
    EXPECT_EQ(e(6).data, (std::map<std::string, std::string>{{"ad_network", "n"}, {"campaign_name", ""}}));
    EXPECT_EQ(e(7).kind, Kind::SignInState);
    EXPECT_FALSE(e(7).ok);
    EXPECT_TRUE(RaisesSdkEvents(*steps));
    // A script with no sdk_event step gives false. Write replaces the file that `steps` came from,
    // which does no harm because the steps were already read into memory.
    EXPECT_FALSE(RaisesSdkEvents(*ReadScript(Write(R"([{"do": "press"}])"), error)));
}

// Both results are optional, so a step tells "say nothing" from "say false". The first step sets
// only the load, the second only the reward, and the third sets both at once.
TEST_F(ScriptFile, AdResultStepsCarryTheNextLoadAndTheNextVideoEnd) {
    const std::string& file = Write(R"([{"do": "ad_result", "network": "unity", "filled": false},
        {"do": "ad_result", "rewarded": false}, {"do": "ad_result", "filled": true, "rewarded": true}])");
    std::string error;
    const auto steps = ReadScript(file, error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 3u);
    const auto& s = *steps;
    EXPECT_EQ(s[0].op, ScriptStep::Op::AdResult);
    EXPECT_EQ(s[0].network, "unity");
    // Compared with an optional that holds false, because an unset value must not pass for it.
    EXPECT_EQ(s[0].filled, std::optional<bool>(false));
    // Unset, so this step leaves the end of the next video alone.
    EXPECT_EQ(s[0].rewarded, std::nullopt);
    // An empty network goes with a step that names none; the table shows that naming one without
    // "filled" is refused.
    EXPECT_EQ(s[1].network, "") << "any network";
    EXPECT_EQ(s[1].filled, std::nullopt);
    EXPECT_EQ(s[1].rewarded, std::optional<bool>(false));
    EXPECT_EQ(s[2].filled, std::optional<bool>(true));
    EXPECT_EQ(s[2].rewarded, std::optional<bool>(true));
}

}  // namespace
}  // namespace session::test
