/*
 * Renders a payload as JSON by the kind it holds, with helpers that keep floats short and type
 * names readable.
 */
#include "game/framework/Payload.h"

#include <charconv>
#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace game {
namespace {

// The float as the shortest decimal that reads back to it, so that 0.1f shows as 0.1
// rather than as the nearest double's 0.10000000149011612.
double ShortestDouble(float value) {
    // to_chars writes no terminator and strtod needs one, so one byte is held back for it.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf) - 1, value);
    if (ec != std::errc{}) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, so it must be released with free; on failure
    // the raw name is returned.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

nlohmann::ordered_json Payload::ToJson() const {
    switch (kind()) {
        case Kind::None: return nullptr;
        case Kind::Bool: return std::get<bool>(value_);
        case Kind::Int: return std::get<std::int64_t>(value_);
        case Kind::Float: return ShortestDouble(std::get<float>(value_));
        case Kind::Text: return std::get<std::string>(value_);
        case Kind::Object: return nlohmann::ordered_json{{"object", TypeName(*std::get<ObjectRef>(value_).type)}};
    }
    // Reached when the variant is valueless, as its index then matches no Kind.
    return nullptr;
}

}  // namespace game
