// The per-country flags: the country lists (with "ALL" naming exceptions), the reading of
// "cfg/DiffData" and its bad input, the day the reset interstitial starts, and the
// shipped file in the countries it names.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/device/Device.h"
#include "engine/resources/Resources.h"
#include "game/framework/CharModel.h"
#include "game/services/DiffConfig.h"
#include "tests/game/services/SdkFixture.h"

namespace game::test {
namespace {

using List = std::vector<std::string>;

// A list is read in one of two ways, chosen by its first entry. With "ALL" in front, the remaining
// codes are exceptions, so {"ALL", "US"} is on for DE and off for US. Otherwise the list names the
// countries it is on for, and an empty list is on for none. The empty country shows the
// difference: no exception names it, so "ALL" covers it, while an empty list does not.
TEST(DiffConfigCountries, ListsAreOnForTheirCountriesAndAllNamesTheExceptions) {
    struct Case {
        List list;
        const char* country;
        bool expected;
    };
    const std::vector<Case> cases = {
        {{"ALL", "US"}, "DE", true},  {{"ALL", "US"}, "US", false}, {{"US"}, "US", true},
        {{"US"}, "DE", false},        {{}, "US", false},            {{}, "", false},
        {{"ALL"}, "JP", true},        {{"US", "ALL"}, "DE", false},  // "ALL" counts only first
        {{"US", "ALL"}, "US", true},  {{"US"}, "us", false},         // codes as the service gives them
        {{"ALL", "US"}, "", true},
    };
    for (const Case& c : cases) {
        std::string list;
        for (const auto& code : c.list) list += code + " ";
        // The whole list goes into the trace, since the same country appears with several lists
        // and its code alone would not tell which row failed.
        SCOPED_TRACE("[" + list + "] " + c.country);
        EXPECT_EQ(DiffConfig::IsCountryInCountryList(c.country, c.list), c.expected);
    }
}

class DiffConfigTest : public SdkTest {
protected:
    // The country override outlives a test, and the shipped-file test leaves the last country of
    // its table in it. It is emptied here so that a later test does not start with BR.
    void TearDown() override {
        engine::Device::SetCountryOverride("");
        SdkTest::TearDown();
    }
};

// One parse feeds two Apply calls. ParseDiffData only fills the DiffData, and Apply turns its
// country lists into the static flags of DiffConfig for one country, so the same data can be
// applied again for another.
TEST_F(DiffConfigTest, ParsingFillsEveryMemberAndAFlagFollowsTheCountry) {
    DiffData data;
    engine::LogCapture log;
    ASSERT_TRUE(ParseDiffData(R"({
        "resetInsertCdAfterWatchFinishVideoCountry": ["ALL", "CN"], "showCompleteEffect": true,
        "recommendGameCountry": ["US"], "dontShowInsertAdToNewbieCountry": ["DE"], "newbieLevelCount": 4,
        "showResetInsertCountry": ["US"], "startShowResetInsertDay": 2, "showAwakeInsertCountry": ["DE", "US"],
        "useFinishAdB": ["BR"], "loginClearAdCdCountry": ["ALL"], "freeTipCount": 5,
        "fillOneLineOldVersionCountry": ["US"], "noNetworkPlayGame": true})",
                              "cfg/DiffData", data));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);

    DiffConfig::Apply(data, "US", 0);
    EXPECT_TRUE(DiffConfig::needResetInsertCdAfterWatchFinishVideo);
    EXPECT_TRUE(DiffConfig::showCompleteEffect);
    EXPECT_TRUE(DiffConfig::recommendGame);
    // Only DE is listed for this flag, so it stays off for US although the list was read.
    EXPECT_FALSE(DiffConfig::dontShowInsertAdToNewbie);
    EXPECT_EQ(DiffConfig::newbieLevelCount, 4);
    EXPECT_TRUE(DiffConfig::showAwakeInsert);
    EXPECT_FALSE(DiffConfig::useFinishAdB);
    EXPECT_TRUE(DiffConfig::loginClearAdCd);
    EXPECT_EQ(DiffConfig::freeTipCount, 5);
    EXPECT_TRUE(DiffConfig::fillOneLineOldVersion);
    EXPECT_TRUE(DiffConfig::noNetworkPlayGame);
    // No member of the text above sets this flag, so it must still be off after a full read.
    EXPECT_FALSE(DiffConfig::IgnoreInsetAdFirstEnter);

    // There is no Reset between the two Apply calls, so flags that were on for US have to be
    // switched off by Apply itself. showAwakeInsert goes from true to false here because CN is not
    // in ["DE", "US"].
    DiffConfig::Apply(data, "CN", 0);
    EXPECT_FALSE(DiffConfig::needResetInsertCdAfterWatchFinishVideo) << "CN is the exception of ALL";
    EXPECT_FALSE(DiffConfig::showAwakeInsert);
    EXPECT_FALSE(DiffConfig::showResetInsert());
    EXPECT_EQ(DiffConfig::freeTipCount, 5) << "numbers do not depend on the country";

    // Both values checked next were set before this call: loginClearAdCd is on for CN through
    // ["ALL"], and newbieLevelCount is 4. The checks therefore see Reset clear them, not values
    // that were never set.
    DiffConfig::Reset();
    EXPECT_FALSE(DiffConfig::loginClearAdCd);
    EXPECT_EQ(DiffConfig::newbieLevelCount, 0);
}

// Bad input fails at two levels. Text that is not a JSON object gives nothing at all, while a bad
// member only loses its own value and the others are still read. ParseDiffData returns false in
// both cases.
TEST_F(DiffConfigTest, BadInputNamesTheFileAndTheMemberAndKeepsTheRest) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> errors;  // every error line, in order
        int freeTipCount;                 // read despite the problem (0 when nothing is read)
    };
    // Text that is not JSON gives two error lines, one from Resources with the position and one
    // from DiffConfig with the consequence. Entries are counted from 0, so the 7 in ["BR", 7] is
    // entry 1, and it costs the whole list, not just itself. 1e300 is a whole number, so it is
    // refused for its range and not for a fraction.
    const std::vector<Case> cases = {
        {"not JSON",
         "{\"freeTipCount\": 3,\n \"useFinishAdB\": [\"BR\"\n}",
         {"Resources: bad JSON in \"cfg/DiffData\" at line 3, column 1: ",
          "@DiffConfig cfg/DiffData is not valid JSON (see the line above); every flag is off"},
         0},
        {"not an object", "[]", {"@DiffConfig cfg/DiffData: the file is not a JSON object; every flag is off"}, 0},
        {"a list that is a text", R"({"useFinishAdB": "BR", "freeTipCount": 3})",
         {"@DiffConfig cfg/DiffData: member 'useFinishAdB' is not a list of country codes; its default is used"}, 3},
        {"a code that is a number", R"({"useFinishAdB": ["BR", 7], "freeTipCount": 3})",
         {"@DiffConfig cfg/DiffData: member 'useFinishAdB' has entry 1 that is not a text; its default is used"}, 3},
        {"a count that is a text", R"({"freeTipCount": "3", "newbieLevelCount": 2})",
         {"@DiffConfig cfg/DiffData: member 'freeTipCount' is not a whole number; its default is used"}, 0},
        {"a fractional count", R"({"freeTipCount": 2.5})",
         {"@DiffConfig cfg/DiffData: member 'freeTipCount' is not a whole number; its default is used"}, 0},
        {"a negative count", R"({"freeTipCount": -1})",
         {"@DiffConfig cfg/DiffData: member 'freeTipCount' is outside 0 to 1000000; its default is used"}, 0},
        {"a huge count", R"({"freeTipCount": 1e300})",
         {"@DiffConfig cfg/DiffData: member 'freeTipCount' is outside 0 to 1000000; its default is used"}, 0},
        {"a flag that is a number", R"({"noNetworkPlayGame": 1, "freeTipCount": 3})",
         {"@DiffConfig cfg/DiffData: member 'noNetworkPlayGame' is not true or false; its default is used"}, 3},
        {"null members are absent", R"({"useFinishAdB": null, "freeTipCount": 3})", {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        DiffData data;
        // The return value and the error lines must agree: true exactly when no error is expected.
        // A null member counts as absent, so that case returns true.
        EXPECT_EQ(ParseDiffData(c.text, "cfg/DiffData", data), c.errors.empty());
        EXPECT_EQ(data.freeTipCount, c.freeTipCount);
        // This holds in every case, even where "BR" could be read from the text, because a list is
        // taken whole or not at all.
        EXPECT_TRUE(data.useFinishAdB.empty());
        std::vector<std::string> errors;
        for (const auto& e : log.entries()) {
            if (e.level == engine::LogLevel::Error) errors.push_back(e.text);
        }
        // The sizes must match before the loop, which uses the index of one list to read the
        // other.
        ASSERT_EQ(errors.size(), c.errors.size());
        for (std::size_t i = 0; i < errors.size(); ++i) {
            // Only the start of each line is compared, because the "bad JSON" line goes on after
            // the position with details the table leaves out.
            EXPECT_EQ(errors[i].substr(0, c.errors[i].size()), c.errors[i]);
        }
    }
}

// Days of play are counted by calendar day, with the day of the first start as day 1. From 23:30
// on the 14th to 00:00:01 on the 16th is only 24 h 30 min 1 s, yet that is already day 3; counting
// in periods of 24 hours would still give day 2.
TEST_F(DiffConfigTest, TheResetInterstitialStartsOnItsDayOfPlay) {
    DiffData data;
    data.showResetInsertCountry = {"US"};
    data.startShowResetInsertDay = 3;
    // First start 2024-05-14 23:30 UTC: the days of play change at midnight, not 24 h later.
    const double first = UtcInstant(2024, 5, 14, 23, 30);
    struct Case {
        double now;
        bool expected;
    };
    const std::vector<Case> cases = {
        {UtcInstant(2024, 5, 14, 23, 45), false},  // day 1
        {UtcInstant(2024, 5, 15, 0, 10), false},   // day 2, 40 minutes later
        {UtcInstant(2024, 5, 16, 0, 0, 1), true},  // day 3
        {UtcInstant(2024, 6, 30), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        // The clock is set before Apply and left alone until both checks are done, so the flag and
        // the day come from the same moment.
        engine::WallClock::SetSimulated(c.now);
        DiffConfig::Apply(data, "US", static_cast<std::uint64_t>(first));
        EXPECT_EQ(DiffConfig::showResetInsert(), c.expected);
        // The same moment is applied again for DE, so on the late days only the country can turn
        // the flag off.
        DiffConfig::Apply(data, "DE", static_cast<std::uint64_t>(first));
        EXPECT_FALSE(DiffConfig::showResetInsert()) << "not a listed country";
    }
}

// The shipped file, read as start-up reads it, in the countries it names.
TEST_F(DiffConfigTest, TheShippedFileReadsCleanAndItsCountriesGetTheirFlags) {
    engine::Resources::SetRoot(ROLL_DATA_DIR);
    std::ifstream in(std::string(ROLL_DATA_DIR) + "/cfg/DiffData.json");
    std::stringstream text;
    text << in.rdbuf();
    DiffData data;
    // The file is parsed directly first because a bad member would only fall back to its default.
    // The return value reveals that, and the assertion stops the test before the table is compared
    // with defaults.
    ASSERT_TRUE(ParseDiffData(text.str(), "cfg/DiffData", data));

    struct Case {
        const char* country;
        bool awakeInsert;
        bool loginClearsCooldown;
        bool newbieProtected;
        bool resetCooldownAfterVideo;
    };
    const std::vector<Case> cases = {
        {"US", false, true, true, true},
        {"DE", true, true, true, true},
        {"JP", false, false, false, true},
        {"BR", true, true, true, true},
    };
    UseLocalSdk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        // The country has to be in place before DiffConfig::Init(), which picks the flags for it.
        // Each pass runs Init again over the flags of the previous country.
        engine::Device::SetCountryOverride(c.country);
        CharModel::inst().InitFirstAwake();
        DiffConfig::Init();
        EXPECT_EQ(DiffConfig::showAwakeInsert, c.awakeInsert);
        EXPECT_EQ(DiffConfig::loginClearAdCd, c.loginClearsCooldown);
        EXPECT_EQ(DiffConfig::dontShowInsertAdToNewbie, c.newbieProtected);
        EXPECT_EQ(DiffConfig::needResetInsertCdAfterWatchFinishVideo, c.resetCooldownAfterVideo);
        // Counts do not depend on the country, so one value serves every row.
        EXPECT_EQ(DiffConfig::freeTipCount, 3);
    }
}

}  // namespace
}  // namespace game::test
