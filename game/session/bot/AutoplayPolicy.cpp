/*
 * Converts between policies and their command-line names by searching one shared table, so a new
 * policy needs a row here for both directions.
 */
#include "game/session/bot/AutoplayPolicy.h"

#include <utility>

namespace bot {
namespace {

constexpr std::pair<std::string_view, AutoplayPolicy> kPolicies[] = {
    {"none", AutoplayPolicy::None},
    {"hold", AutoplayPolicy::Hold},
    {"smart", AutoplayPolicy::Smart},
    {"random", AutoplayPolicy::Random},
};

}  // namespace

std::optional<AutoplayPolicy> ParseAutoplayPolicy(std::string_view name) {
    for (const auto& [text, policy] : kPolicies) {
        if (text == name) return policy;
    }
    return std::nullopt;
}

std::string_view AutoplayPolicyName(AutoplayPolicy policy) {
    for (const auto& [text, p] : kPolicies) {
        if (p == policy) return text;
    }
    // Off has no row, so ParseAutoplayPolicy rejects this name.
    return "off";
}

}  // namespace bot
