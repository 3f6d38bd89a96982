#pragma once
// The autoplay policies of the harness bot (--autoplay): who plays the player's wheel.
#include <optional>
#include <string_view>

namespace bot {

enum class AutoplayPolicy {
    Off,     // no bot: only a finger, a script or nothing plays
    None,    // starts each race and lifts the start tap's finger at once: small all race
    Hold,    // presses at the start and holds to the end of the race
    Smart,   // plays well from what a player sees of the road ahead
    Random,  // presses and releases at random moments (seeded)
};

// The names --autoplay accepts, for messages.
inline constexpr std::string_view kAutoplayPolicyNames = "none, hold, smart, random";

// "none", "hold", "smart" or "random"; nothing for any other text.
std::optional<AutoplayPolicy> ParseAutoplayPolicy(std::string_view name);
// The command-line name of a policy ("off" for Off).
std::string_view AutoplayPolicyName(AutoplayPolicy policy);

}  // namespace bot
