// rollgame's command line: every bad value is refused with status 2 and a message naming
// the option and the value; the accepted forms and their meaning stay as they are.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace app::test {
namespace {

// Pairs the two things a refusal is judged by: the returned result, with its options and exit
// code, and the text written to standard error. Accepted command lines use the same pair, so a
// failed acceptance check can print the parser's own reason.
struct Parsed {
    ParseResult result;
    std::string err;  // what the parser said on standard error
};

// Runs the parser in-process on a command line built like the one main receives. The vector is
// taken by value because the call adds to it and hands out writable pointers into its strings.
Parsed Parse(std::vector<std::string> args) {
    // The program name takes slot 0, where a parser expects it. It has to go in before the
    // pointers are collected, since inserting moves the strings and would leave earlier pointers
    // dangling.
    args.insert(args.begin(), "rollgame");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    // The parser runs between the start and the end of the capture, so its message lands in err
    // instead of the test log. A capture must end before the next one starts, which is why both
    // calls stay in this helper.
    Parsed p{ParseCommandLine(static_cast<int>(argv.size()), argv.data()), {}};
    p.err = ::testing::internal::GetCapturedStderr();
    return p;
}

struct BadLine {
    std::vector<std::string> args;  // after --headless
    const char* message;            // a fragment of what is said
};

// For most options the first row checks the full wording, and later rows only the quoted value.
// Many values sit just past a limit: 18446744073709551616 is 2^64, one above the largest seed.
// 4294967312 is 2^32 + 16, so a width cut to 32 bits would become 16 and wrongly pass. A changed
// range or message needs its rows changed too.
const BadLine kBadLines[] = {
    {{"--seed", "-1"}, "--seed: expects a whole number from 0 to 18446744073709551615, not '-1'"},
    {{"--seed", " -1"}, "not ' -1'"},
    {{"--seed", "18446744073709551616"}, "not '18446744073709551616'"},
    {{"--seed", "99999999999999999999999"}, "not '99999999999999999999999'"},
    {{"--seed", "1e3"}, "not '1e3'"},
    {{"--seed", ""}, "--seed"},
    {{"--seed", "1", "--seed", "2"}, "--seed: At Most 1"},
    {{"--max-seconds", "nan"}, "--max-seconds: expects seconds above 0, up to 1e7 (about 115 days), not 'nan'"},
    {{"--max-seconds", "-nan"}, "not '-nan'"},
    {{"--max-seconds", "inf"}, "not 'inf'"},
    {{"--max-seconds", "1e999"}, "not '1e999'"},
    {{"--max-seconds", "0"}, "not '0'"},
    {{"--max-seconds", "-3"}, "not '-3'"},
    {{"--max-seconds", "10000001"}, "not '10000001'"},
    {{"--max-seconds", "ten"}, "not 'ten'"},
    {{"--frame-dt", "nan"}, "--frame-dt: expects seconds from 0.0001 to 1, not 'nan'"},
    {{"--frame-dt", "0"}, "not '0'"},
    {{"--frame-dt", "0.00009"}, "not '0.00009'"},
    {{"--frame-dt", "1.01"}, "not '1.01'"},
    {{"--frame-dt", "-inf"}, "not '-inf'"},
    {{"--clock", "nan"}, "--clock: expects seconds since 1970 from 0 to 4102444800 (2100-01-01 UTC), not 'nan'"},
    {{"--clock", "1e20"}, "not '1e20'"},
    {{"--clock", "4102444801"}, "not '4102444801'"},
    {{"--clock", "-1"}, "not '-1'"},
    {{"--clock", "inf"}, "not 'inf'"},
    {{"--screenshot-at", "nan"}, "--screenshot-at: expects seconds from 0 to 1e7, not 'nan'"},
    {{"--screenshot-at", "-1"}, "not '-1'"},
    {{"--screenshot-at", "1e300"}, "not '1e300'"},
    {{"--races", "0"}, "--races: expects a whole number from 1 to 10000, not '0'"},
    {{"--races", "10001"}, "not '10001'"},
    {{"--races", "2147483648"}, "not '2147483648'"},
    {{"--races", "1.5"}, "not '1.5'"},
    {{"--races", "two"}, "not 'two'"},
    {{"--level", "0"}, "--level: expects a whole number from 1 to 1000000, not '0'"},
    {{"--level", "1000001"}, "not '1000001'"},
    {{"--level", "2147483647"}, "not '2147483647'"},
    {{"--level", "-2147483648"}, "not '-2147483648'"},
    {{"--window", "15x100"}, "--window: expects WIDTHxHEIGHT, each 16 to 8192 pixels, e.g. 720x1280, not '15x100'"},
    {{"--window", "100x8193"}, "not '100x8193'"},
    {{"--window", "4294967312x100"}, "not '4294967312x100'"},
    {{"--window", "100"}, "not '100'"},
    {{"--gl", "es2"}, "--gl: expects desktop or es3, not 'es2'"},
    {{"--gl", ""}, "not ''"},
    {{"--trace", ""}, "--trace: expects a file name or '-', not ''"},
    {{"--trace-kinds", ""}, "--trace-kinds: expects a comma list of trace kinds, not ''"},
    {{"--trace-kinds", ","}, "not ','"},
    {{"--trace-kinds", "run,bogus"}, "unknown trace kind 'bogus'"},
    {{"--data-dir", ""}, "--data-dir: expects a folder, not ''"},
    {{"--data-root", "/nonexistent/folder"}, "--data-root"},
    {{"--scene", ""}, "--scene: expects a scene name, not ''"},
    {{"--script", "/nonexistent/script.json"}, "--script"},
    {{"--lang", ""}, "--lang: expects a language code such as en, de or pt-BR, not ''"},
    {{"--lang", "../../etc"}, "not '../../etc'"},
    {{"--lang", std::string(36, 'a')}, "--lang: expects a language code"},
    {{"--country", "U"}, "--country: expects a country code such as US, not 'U'"},
    {{"--country", "USAA"}, "not 'USAA'"},
    {{"--country", "U/"}, "not 'U/'"},
    {{"--ui-preview", "Preview"}, "--ui-preview: expects Package/Component, e.g. Lobby/FinishFrame, not 'Preview'"},
    {{"--track", ""}, "--track: expects a comma list of pieces"},
    {{"--autoplay", "clever"}, "unknown autoplay policy 'clever'"},
    {{"--screenshot", ""}, "--screenshot: expects a file name, not ''"},
    {{"--frame-times", ""}, "--frame-times: expects a file name, not ''"},
    {{"--bogus"}, "--bogus"},
};

// Uses EXPECT throughout, so one failing row does not hide the rows after it.
TEST(CommandLine, EachBadValueIsRefusedWithStatus2NamingTheOptionAndTheValue) {
    for (const auto& bad : kBadLines) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), bad.args.begin(), bad.args.end());
        const Parsed p = Parse(args);
        // Joins the row's arguments into a label for failure messages, since the loop otherwise
        // gives no hint which row failed.
        std::string line;
        for (const auto& a : bad.args) line += a + " ";
        EXPECT_FALSE(p.result.options) << line;
        EXPECT_EQ(p.result.exitCode, 2) << line;
        EXPECT_NE(p.err.find(bad.message), std::string::npos) << line << "\n  said: " << p.err;
        // Besides the specific complaint, every refusal must point the user to the help text.
        EXPECT_NE(p.err.find("run rollgame --help"), std::string::npos) << line;
    }
}

TEST(CommandLine, TheEdgesOfEachRangeAndTheOtherNumberFormsAreAccepted) {
    // Takes the lowest accepted value of each ranged option. The limit for --max-seconds excludes
    // 0, so a small positive number stands in for its edge.
    const Parsed low = Parse({"--headless", "--seed", "0", "--max-seconds", "1e-3", "--frame-dt", "0.0001", "--clock",
                              "0", "--screenshot-at", "0", "--races", "1", "--level", "1", "--window", "16x16"});
    // ASSERT stops the test here, because the checks below dereference the options, which are
    // empty after a refusal.
    ASSERT_TRUE(low.result.options) << low.err;
    EXPECT_EQ(low.result.options->seed, 0u);
    EXPECT_EQ(low.result.options->clock, 0.0);
    EXPECT_EQ(low.result.options->frameDt, 0.0001);
    EXPECT_EQ(low.result.options->maxSeconds, 1e-3) << "a given limit is not multiplied by the races";

    // The upper edges are inclusive: clock 4102444800 passes here, while 4102444801 is refused in
    // the table above. The top of --races is tried further down, together with the default time
    // limit.
    const Parsed high = Parse({"--headless", "--seed", "18446744073709551615", "--max-seconds", "1e7", "--frame-dt", "1",
                               "--clock", "4102444800", "--screenshot-at", "1e7", "--level", "1000000", "--window",
                               "8192x8192", "--lang", "zh_Hans-CN", "--country", "419"});
    ASSERT_TRUE(high.result.options) << high.err;
    EXPECT_EQ(high.result.options->seed, 18446744073709551615u);
    EXPECT_EQ(high.result.options->clock, 4102444800.0);
    EXPECT_EQ(high.result.options->level, 1000000);
    EXPECT_EQ(high.result.options->windowWidth, 8192);
    EXPECT_FALSE(high.result.options->glEs) << "desktop GL unless asked";
    for (const char* gl : {"es3", "desktop"}) {
        const Parsed context = Parse({"--gl", gl});
        ASSERT_TRUE(context.result.options) << context.err;
        // Wrapping gl in std::string compares the text; two plain char pointers would compare
        // addresses.
        EXPECT_EQ(context.result.options->glEs, std::string(gl) == "es3") << gl;
    }

    // The readers' other forms keep their meaning: hexadecimal and octal seeds, an exponent.
    const Parsed forms = Parse({"--headless", "--seed", "0x10", "--clock", "1.7e9", "--races", "10000"});
    ASSERT_TRUE(forms.result.options) << forms.err;
    EXPECT_EQ(forms.result.options->seed, 16u);
    EXPECT_EQ(forms.result.options->clock, 1.7e9);
    // No --max-seconds is given, so 600 s per race times 10000 races makes 6000000 s, still below
    // the 1e7 accepted for an explicit limit.
    EXPECT_EQ(forms.result.options->maxSeconds, 600.0 * 10000) << "the default limit is per race, within range";
    // A leading zero selects octal, so 010 is 1 * 8 + 0 = 8; reading it as decimal would give 10
    // and change the seed of existing command lines.
    const Parsed octal = Parse({"--headless", "--seed", "010"});
    ASSERT_TRUE(octal.result.options) << octal.err;
    EXPECT_EQ(octal.result.options->seed, 8u);
}

}  // namespace
}  // namespace app::test
