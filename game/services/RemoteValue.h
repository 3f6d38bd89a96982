#pragma once
// One remote value as the game hands it to the remote-configuration service as a default:
// an integer, a double, a boolean or a text. The service keeps every value as text; the
// readers convert it back (decimal integers, "True"/"False" booleans).
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace game {

using RemoteValue = std::variant<std::int64_t, double, bool, std::string>;
// Key → default value, in key order.
using RemoteValues = std::map<std::string, RemoteValue, std::less<>>;

// The text form the service stores: 60 → "60", 1.5 → "1.5", true → "True".
std::string RemoteValueText(const RemoteValue& value);

}  // namespace game
