#pragma once
// LangueTool: which language the game starts in when none is stored, and which
// languages run right to left.
#include <string>
#include <string_view>

#include "engine/device/SystemLanguage.h"

namespace game {

class LangueTool {
public:
    // True only for Arabic.
    static bool IsRTL(std::string_view code);
    // The language for the device's system language, with the device's country code
    // (engine::Device, fixed by --lang and --country in headless runs).
    static std::string GetSystemDefaultLangue();
    // The table itself: a language the game speaks maps to its code; any other (English,
    // Polish, Turkish and Ukrainian included) gives "ms" in Malaysia ("MY"), else "en_US".
    static std::string_view DefaultLangueFor(engine::SystemLanguage language, std::string_view country);
};

}  // namespace game
