/*
 * Normalises the case of each preferred locale in turn and returns the first that names a real
 * language, or en/US if none does.
 */
#include "engine/device/PreferredLocale.h"

#include <cctype>
#include <string>

namespace engine {
namespace {

std::string Cased(const std::string& s, bool upper) {
    std::string out = s;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
    }
    return out;
}

}  // namespace

DeviceLocale ChoosePreferredLocale(std::span<const DeviceLocale> preferred) {
    for (const DeviceLocale& entry : preferred) {
        DeviceLocale locale{Cased(entry.language, false), Cased(entry.country, true)};
        if (locale.language.empty() || locale.language == "c" || locale.language == "posix") continue;
        // {"ZH", "tw"} becomes language "zh-TW" with country "TW"; without a country it stays
        // "zh".
        if (locale.language == "zh" && !locale.country.empty()) locale.language += "-" + locale.country;
        return locale;
    }
    return {"en", "US"};
}

}  // namespace engine
