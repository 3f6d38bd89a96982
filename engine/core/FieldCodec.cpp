/*
 * Turns a rejected JSON value into a short phrase for ReadValue's error messages, showing scalars
 * by value and containers only by kind or size.
 */
#include "engine/core/FieldCodec.h"

namespace engine::field {

std::string Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::string: {
            std::string s = value.get<std::string>();
            // The limit counts bytes: a 41-byte string becomes 37 bytes plus three dots, 40 in
            // all.
            if (s.size() > 40) s = s.substr(0, 37) + "...";
            return fmt::format("string \"{}\"", s);
        }
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return fmt::format("number {}", value.dump());
        case nlohmann::json::value_t::array: return fmt::format("an array of {}", value.size());
        case nlohmann::json::value_t::object: return "an object";
        // Covers the library's binary and discarded kinds.
        default: return "a value of another kind";
    }
}

}  // namespace engine::field
