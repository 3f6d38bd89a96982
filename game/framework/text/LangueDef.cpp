/*
 * Looks up a language's own name for itself in a fixed table of code and name pairs, and logs any
 * code the table lacks.
 */
#include "game/framework/text/LangueDef.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "game/framework/text/LangueCode.h"

namespace game {

namespace {

// Holds the same 20 codes as kOfferedLangues, so each language offered has a name. The order does
// not matter for the lookup.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kNames = {{
    {LangueCode::en_US, "English"},     {LangueCode::zh_CN, "简体中文"},
    {LangueCode::zh_TW, "繁體中文"},    {LangueCode::pt, "Português"},
    {LangueCode::ru, "русский язык"},   {LangueCode::ja, "日本語"},
    {LangueCode::ko, "한국어"},         {LangueCode::id, "Indonesia"},
    {LangueCode::th, "ไทย"},            {LangueCode::vi, "Tiếng việt"},
    {LangueCode::es, "Español"},        {LangueCode::de, "Deutsche"},
    {LangueCode::fr, "Le français"},    {LangueCode::ms, "Melayu"},
    {LangueCode::it, "Italiano"},       {LangueCode::tr, "Türk dili"},
    {LangueCode::uk, "Українська"},     {LangueCode::pl, "Polski"},
    {LangueCode::nl, "Nederlands"},     {LangueCode::ar, "العربية"},
}};

}  // namespace

// The match is exact and case-sensitive: "ko" gives "한국어", while "KO" falls through to the error
// and the empty string.
std::string LangueDef::GetLangueName(std::string_view code) {
    for (const auto& [c, name] : kNames)
        if (c == code) return std::string(name);
    engine::Log::Errorf("@LangueDefine un handle langue name: {}", code);
    return {};
}

}  // namespace game
