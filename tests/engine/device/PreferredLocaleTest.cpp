// Choosing the game's locale from the system's preferred list: the first usable entry,
// cases normalised, unset locales skipped, Chinese keeping its region so the game tells
// Traditional from Simplified, en/US when nothing is usable.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/PreferredLocale.h"
#include "engine/device/SystemLanguage.h"

namespace engine::test {
namespace {

struct LocaleCase {
    std::vector<DeviceLocale> preferred;
    std::string language;
    std::string country;
    SystemLanguage system;
};

TEST(PreferredLocaleTest, PicksTheFirstUsableEntry) {
    const std::vector<LocaleCase> cases = {
        {{{"de", "AT"}, {"en", "US"}}, "de", "AT", SystemLanguage::German},
        {{{"PT", "br"}}, "pt", "BR", SystemLanguage::Portuguese},
        {{{"fr", ""}}, "fr", "", SystemLanguage::French},
        {{{"zh", "TW"}}, "zh-TW", "TW", SystemLanguage::ChineseTraditional},
        {{{"zh", "CN"}}, "zh-CN", "CN", SystemLanguage::ChineseSimplified},
        {{{"zh", ""}}, "zh", "", SystemLanguage::Chinese},
        {{{"C", ""}, {"ja", "JP"}}, "ja", "JP", SystemLanguage::Japanese},
        {{{"POSIX", ""}, {"", "US"}, {"ko", "KR"}}, "ko", "KR", SystemLanguage::Korean},
        {{}, "en", "US", SystemLanguage::English},
        {{{"c", ""}}, "en", "US", SystemLanguage::English},
    };
    for (const LocaleCase& c : cases) {
        const DeviceLocale chosen = ChoosePreferredLocale(c.preferred);
        const std::string first = c.preferred.empty() ? "(none)" : c.preferred.front().language;
        EXPECT_EQ(chosen.language, c.language) << "first entry " << first;
        EXPECT_EQ(chosen.country, c.country) << "first entry " << first;
        EXPECT_EQ(LanguageFromLocale(chosen.language), c.system) << "first entry " << first;
    }
}

}  // namespace
}  // namespace engine::test
