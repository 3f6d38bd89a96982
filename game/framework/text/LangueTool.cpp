/*
 * Picks the starting language code from what the device reports and tells which code is written
 * right to left. GetSystemDefaultLangue only passes the device's two values to DefaultLangueFor,
 * which keeps no state and depends on its arguments alone.
 */
#include "game/framework/text/LangueTool.h"

#include "engine/device/Device.h"
#include "game/framework/text/LangueCode.h"

namespace game {

bool LangueTool::IsRTL(std::string_view code) { return code == LangueCode::ar; }

std::string LangueTool::GetSystemDefaultLangue() {
    return std::string(DefaultLangueFor(engine::Device::systemLanguage(), engine::Device::country()));
}

std::string_view LangueTool::DefaultLangueFor(engine::SystemLanguage language, std::string_view country) {
    using engine::SystemLanguage;
    switch (language) {
        case SystemLanguage::Arabic: return LangueCode::ar;
        // Chinese reported without a script counts as simplified.
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified: return LangueCode::zh_CN;
        case SystemLanguage::ChineseTraditional: return LangueCode::zh_TW;
        case SystemLanguage::Dutch: return LangueCode::nl;
        case SystemLanguage::French: return LangueCode::fr;
        case SystemLanguage::German: return LangueCode::de;
        case SystemLanguage::Indonesian: return LangueCode::id;
        case SystemLanguage::Italian: return LangueCode::it;
        case SystemLanguage::Japanese: return LangueCode::ja;
        case SystemLanguage::Korean: return LangueCode::ko;
        case SystemLanguage::Portuguese: return LangueCode::pt;
        case SystemLanguage::Russian: return LangueCode::ru;
        case SystemLanguage::Spanish: return LangueCode::es;
        case SystemLanguage::Thai: return LangueCode::th;
        case SystemLanguage::Vietnamese: return LangueCode::vi;
        // The country matters only for languages without a case above: Arabic in "MY" still gives
        // ar, while English in "MY" gives ms. The comparison is exact, so "my" would give en_US.
        default: return country == "MY" ? LangueCode::ms : LangueCode::en_US;
    }
}

}  // namespace game
