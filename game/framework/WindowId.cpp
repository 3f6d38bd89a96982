/*
 * Converts window ids to names and back through one table, where position i holds the name of
 * enumerator value i, so both orders must match.
 */
#include "game/framework/WindowId.h"

#include <array>

namespace game {

namespace {
// In the order of the enumeration.
constexpr std::array<std::string_view, kWindowIdCount> kNames = {
    "PRELOAD",        "ASK",          "CONFIRM",          "SIGN_IN",
    "COIN_MOVE",      "COIN_ACHIEVE", "AD_EARN_COIN",     "AD_BREAK",
    "USE_TIP_EFFECT", "LOBBY",        "RACING_WHEEL",     "RACING_WHEEL_SKIN",
    "RACING_WHEEL_BOX", "FINISH",     "SETTING",          "LANGUE",
    "RATE_US",        "CONTACT_US",   "LB_SEVENT_REWARD", "OFF_LINE_COIN",
    "GAME_OPEN",      "GM_CONSOLE",   "MENU",             "ACHIEVEMENT_REWARD_MOVE",
    "SCORE",          "GM_INSTRUCTION", "NEW_GIFT_PACKAGE", "REWARD_FINISH",
    "NO_NETWORK",     "LB_GAME_LEVELS", "LB_GAME_STAGE",  "LB_ACHIEVEMENT",
    "LB_CHOOSE_SAVE", "LB_LOADING_SCENE", "GET_SKIN",
};
}  // namespace

// A value outside the table, negative ones included because the cast makes them huge, gives "?"
// instead of reading past the end.
std::string_view WindowIdName(WindowId id) {
    const auto i = static_cast<std::size_t>(id);
    return i < kNames.size() ? kNames[i] : std::string_view("?");
}

// The match is exact and case-sensitive: "FINISH" is found at index 13, "finish" gives nullopt.
std::optional<WindowId> ParseWindowId(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<WindowId>(i);
    return std::nullopt;
}

}  // namespace game
