/*
 * Gives the rest of the code one spelling for each language code, fixed at compile time. The
 * strings are more than labels: LangueDef.cpp matches them exactly to find a display name, and
 * LangueFilePath puts the code it is given straight into a resource path.
 */
#pragma once
// LangueCode: the identifiers of the game's languages, and the list the language window
// offers (in its order; "default" is not offered).
#include <array>
#include <string_view>

namespace game {

// A new language needs a constant here, a place in kOfferedLangues and a row in LangueDef.cpp's
// kNames, with both array sizes raised.
struct LangueCode {
    static constexpr std::string_view en_US = "en_US";
    // The region part tells the two Chinese scripts apart: zh_CN is shown as simplified, zh_TW as
    // traditional.
    static constexpr std::string_view zh_CN = "zh_CN";
    static constexpr std::string_view zh_TW = "zh_TW";
    static constexpr std::string_view pt = "pt";
    static constexpr std::string_view ru = "ru";
    static constexpr std::string_view ja = "ja";
    static constexpr std::string_view ko = "ko";
    static constexpr std::string_view id = "id";
    static constexpr std::string_view th = "th";
    static constexpr std::string_view vi = "vi";
    static constexpr std::string_view es = "es";
    static constexpr std::string_view de = "de";
    static constexpr std::string_view fr = "fr";
    static constexpr std::string_view ms = "ms";
    static constexpr std::string_view it = "it";
    static constexpr std::string_view tr = "tr";
    // Ukrainian, not Britain: its display name is "Українська".
    static constexpr std::string_view uk = "uk";
    static constexpr std::string_view pl = "pl";
    static constexpr std::string_view nl = "nl";
    static constexpr std::string_view ar = "ar";
    // The underscore is there because default is a C++ keyword; the string itself has none. It has
    // no display name, so GetLangueName logs an error for it.
    static constexpr std::string_view default_ = "default";
};

// The languages offered, in the language window's order.
inline constexpr std::array<std::string_view, 20> kOfferedLangues = {
    LangueCode::en_US, LangueCode::zh_CN, LangueCode::zh_TW, LangueCode::pt, LangueCode::ru,
    LangueCode::ja,    LangueCode::ko,    LangueCode::id,    LangueCode::th, LangueCode::vi,
    LangueCode::es,    LangueCode::de,    LangueCode::fr,    LangueCode::ms, LangueCode::it,
    LangueCode::tr,    LangueCode::uk,    LangueCode::pl,    LangueCode::nl, LangueCode::ar,
};

}  // namespace game
