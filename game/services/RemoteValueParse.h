#pragma once
// Reading a remote value's text back as the type its reader wants.
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// A decimal integer with an optional sign and nothing else ("60", "-3"); nothing otherwise.
std::optional<std::int64_t> ParseRemoteInt(std::string_view text);
// A decimal number ("1.5", "2", "-0.25e1"); nothing otherwise.
std::optional<double> ParseRemoteDouble(std::string_view text);
// "True" or "False" in any letter case; nothing otherwise.
std::optional<bool> ParseRemoteBool(std::string_view text);

}  // namespace game
