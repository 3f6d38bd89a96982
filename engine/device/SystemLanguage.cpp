/*
 * Turns a locale code into a SystemLanguage and a SystemLanguage into its name. The code is
 * lowered and cut at its first separator; the part before picks the language from a table, and the
 * part after matters for Chinese alone, where it picks the script.
 */
#include "engine/device/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for most negative values, which a plain char may hold, hence the cast
    // to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Keys must be lower case, as they are compared with a lowered code. Indonesian has two, "id" and
// the older "in"; "zh" is absent because it is handled before the lookup.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 19> kByCode = {{
    {"ar", SystemLanguage::Arabic},      {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},
    {"fr", SystemLanguage::French},      {"de", SystemLanguage::German},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},  {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},      {"ms", SystemLanguage::Malay},      {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},  {"ru", SystemLanguage::Russian},    {"es", SystemLanguage::Spanish},
    {"th", SystemLanguage::Thai},        {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
}};

}  // namespace

SystemLanguage LanguageFromLocale(std::string_view locale) {
    const std::string l = Lower(locale);
    const std::size_t sep = l.find_first_of("-_");
    // Both parts are views into l, which has to outlive them. Without a separator sep is npos, and
    // substr then takes the whole string.
    const std::string_view lang = std::string_view(l).substr(0, sep);
    const std::string_view rest = sep == std::string::npos ? std::string_view{} : std::string_view(l).substr(sep + 1);
    if (lang == "zh") {
        if (rest.empty()) return SystemLanguage::Chinese;
        // Just the start is compared, so "hant-hk" matches "hant". The first subtag decides:
        // "zh-Hans-HK" leaves "hans-hk" and comes out simplified.
        if (rest.starts_with("hant") || rest.starts_with("tw") || rest.starts_with("hk") || rest.starts_with("mo")) {
            return SystemLanguage::ChineseTraditional;
        }
        return SystemLanguage::ChineseSimplified;
    }
    for (const auto& [code, language] : kByCode) {
        if (lang == code) return language;
    }
    return SystemLanguage::Unknown;
}

// There is no default case, so a compiler warning can point at an enumerator added without a name;
// the last return covers values outside the enum.
std::string_view SystemLanguageName(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Unknown: return "Unknown";
        case SystemLanguage::Arabic: return "Arabic";
        case SystemLanguage::Chinese: return "Chinese";
        case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
        case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
        case SystemLanguage::Dutch: return "Dutch";
        case SystemLanguage::English: return "English";
        case SystemLanguage::French: return "French";
        case SystemLanguage::German: return "German";
        case SystemLanguage::Indonesian: return "Indonesian";
        case SystemLanguage::Italian: return "Italian";
        case SystemLanguage::Japanese: return "Japanese";
        case SystemLanguage::Korean: return "Korean";
        case SystemLanguage::Malay: return "Malay";
        case SystemLanguage::Polish: return "Polish";
        case SystemLanguage::Portuguese: return "Portuguese";
        case SystemLanguage::Russian: return "Russian";
        case SystemLanguage::Spanish: return "Spanish";
        case SystemLanguage::Thai: return "Thai";
        case SystemLanguage::Turkish: return "Turkish";
        case SystemLanguage::Ukrainian: return "Ukrainian";
        case SystemLanguage::Vietnamese: return "Vietnamese";
    }
    return "Unknown";
}

}  // namespace engine
