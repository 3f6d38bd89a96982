/*
 * Gives a default the text form that fetched values already have, so that RemoteConfig can parse
 * both alike. The overload is picked by the type the variant holds.
 */
#include "game/services/RemoteValue.h"

#include <fmt/format.h>

namespace game {

std::string RemoteValueText(const RemoteValue& value) {
    struct Text {
        std::string operator()(std::int64_t v) const { return fmt::format("{}", v); }
        std::string operator()(double v) const { return fmt::format("{}", v); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Text{}, value);
}

}  // namespace game
