// Which language a first start picks from the system language and the country, which
// languages run right to left, and the languages' display names.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "game/framework/text/LangueCode.h"
#include "game/framework/text/LangueDef.h"
#include "game/framework/text/LangueTool.h"

namespace game::test {
namespace {

using engine::SystemLanguage;

// Checks the pure lookups behind the language choice: a language and country give a code, and a
// code gives its direction and display name. DefaultLangueFor takes both values as arguments,
// while GetSystemDefaultLangue takes them from Device, whose overrides are shared state and have
// to be cleared after use. The checks over kOfferedLangues cover a language as soon as it is added
// to that list.
struct DefaultCase {
    SystemLanguage language;
    std::string_view country;
    std::string_view expected;
};

// The rows fix an order of precedence: a language picked on first start wins, then the country MY
// gives ms, and the rest fall to en_US. Malay has no rule of its own, so in SG it gives en_US and
// only the country turns it into ms.
TEST(LangueToolTest, SystemLanguageTable) {
    const DefaultCase cases[] = {
        {SystemLanguage::Arabic, "US", "ar"},
        {SystemLanguage::Arabic, "MY", "ar"},  // a language the game speaks ignores the country
        {SystemLanguage::Chinese, "US", "zh_CN"},
        {SystemLanguage::ChineseSimplified, "CN", "zh_CN"},
        {SystemLanguage::ChineseTraditional, "TW", "zh_TW"},
        {SystemLanguage::Dutch, "NL", "nl"},
        {SystemLanguage::French, "FR", "fr"},
        {SystemLanguage::German, "DE", "de"},
        {SystemLanguage::Indonesian, "ID", "id"},
        {SystemLanguage::Italian, "IT", "it"},
        {SystemLanguage::Japanese, "JP", "ja"},
        {SystemLanguage::Korean, "KR", "ko"},
        {SystemLanguage::Portuguese, "BR", "pt"},
        {SystemLanguage::Russian, "RU", "ru"},
        {SystemLanguage::Spanish, "ES", "es"},
        {SystemLanguage::Thai, "TH", "th"},
        {SystemLanguage::Vietnamese, "VN", "vi"},
        // Offered in the language window, but not chosen on a first start.
        {SystemLanguage::Polish, "PL", "en_US"},
        {SystemLanguage::Polish, "MY", "ms"},
        {SystemLanguage::Turkish, "TR", "en_US"},
        {SystemLanguage::Ukrainian, "UA", "en_US"},
        {SystemLanguage::English, "US", "en_US"},
        {SystemLanguage::English, "MY", "ms"},
        {SystemLanguage::Malay, "SG", "en_US"},
        {SystemLanguage::Malay, "MY", "ms"},
        {SystemLanguage::Unknown, "", "en_US"},
        {SystemLanguage::Unknown, "my", "en_US"},  // the code is upper case or it is not Malaysia
    };
    for (const DefaultCase& c : cases) {
        EXPECT_EQ(LangueTool::DefaultLangueFor(c.language, c.country), c.expected)
            << engine::SystemLanguageName(c.language) << " in " << c.country;
    }
}

TEST(LangueToolTest, SystemDefaultReadsTheDeviceLanguageAndCountry) {
    // The language tag may use a dash or an underscore. Its second part tells the Chinese variants
    // apart, so zh-TW gives zh_TW even with the country US, and pt-BR stays pt in MY.
    struct Case {
        std::string_view lang, country, expected;
    } cases[] = {
        {"pl", "PL", "en_US"}, {"pl", "MY", "ms"}, {"zh-TW", "US", "zh_TW"},
        {"zh_Hans", "US", "zh_CN"}, {"pt-BR", "MY", "pt"}, {"ar", "EG", "ar"},
    };
    for (const Case& c : cases) {
        engine::Device::SetLanguageOverride(c.lang);
        engine::Device::SetCountryOverride(c.country);
        EXPECT_EQ(LangueTool::GetSystemDefaultLangue(), c.expected) << c.lang << " " << c.country;
    }
    // The loop uses EXPECT, so this point is reached even after a mismatch. Otherwise the last
    // pair, ar and EG, would stay set for tests that run later in the same process.
    engine::Device::SetLanguageOverride({});
    engine::Device::SetCountryOverride({});
}

// The match is exact and sensitive to case, so a caller must pass the code as it is spelled in the
// offered list; "ar_SA" does not count as Arabic.
TEST(LangueToolTest, OnlyArabicRunsRightToLeft) {
    // Comparing with code == "ar" checks both directions: ar must give true and every other
    // offered code false.
    for (std::string_view code : kOfferedLangues) EXPECT_EQ(LangueTool::IsRTL(code), code == "ar") << code;
    for (std::string_view code : {"AR", "ar_SA", "", "default"}) EXPECT_FALSE(LangueTool::IsRTL(code)) << code;
}

TEST(LangueDefTest, EveryOfferedLanguageHasItsName) {
    EXPECT_EQ(LangueDef::GetLangueName("en_US"), "English");
    EXPECT_EQ(LangueDef::GetLangueName("zh_CN"), "简体中文");
    EXPECT_EQ(LangueDef::GetLangueName("th"), "ไทย");
    EXPECT_EQ(LangueDef::GetLangueName("de"), "Deutsche");
    EXPECT_EQ(LangueDef::GetLangueName("ar"), "العربية");
    // An unknown code logs an error, so an empty log after the loop shows that each offered code
    // was handled.
    engine::LogCapture log;
    for (std::string_view code : kOfferedLangues) EXPECT_FALSE(LangueDef::GetLangueName(code).empty()) << code;
    EXPECT_TRUE(log.entries().empty());
}

TEST(LangueDefTest, UnknownCodeLogsAndHasNoName) {
    for (std::string_view code : {"default", "xx", "EN_US", ""}) {
        // A new capture for each code keeps the count at one; a shared one would add up the errors
        // of earlier passes.
        engine::LogCapture log;
        EXPECT_EQ(LangueDef::GetLangueName(code), "");
        // Stops the test here if nothing was logged, because the next lines read the first entry.
        ASSERT_EQ(log.entries().size(), 1u) << code;
        EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.entries()[0].text, "@LangueDefine un handle langue name: " + std::string(code));
    }
}

}  // namespace
}  // namespace game::test
