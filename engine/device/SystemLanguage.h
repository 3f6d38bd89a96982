#pragma once
// SystemLanguage: the device's language as the game's language table names it, parsed
// from a locale code such as "de", "pt-BR", "zh_TW" or "zh-Hans".
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,             // "zh" with no region or script
    ChineseSimplified,   // zh-CN, zh-SG, zh-Hans
    ChineseTraditional,  // zh-TW, zh-HK, zh-MO, zh-Hant
    Dutch,
    English,
    French,
    German,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Malay,
    Polish,
    Portuguese,
    Russian,
    Spanish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

// The language of a locale code; Unknown for an empty or unlisted one. Case and the
// separator ('-' or '_') do not matter.
SystemLanguage LanguageFromLocale(std::string_view locale);
// The English name ("ChineseSimplified"), for logs and traces.
std::string_view SystemLanguageName(SystemLanguage language);

}  // namespace engine
