#pragma once
// WindowId: the identifiers by which all code opens and closes windows. Only the ids in
// WinTool's registration table have a window; the others are declared but never
// registered, so opening one only logs "@WindowManager unregister <ID>".
#include <optional>
#include <string_view>

namespace game {

enum class WindowId {
    PRELOAD,
    ASK,
    CONFIRM,
    SIGN_IN,
    COIN_MOVE,
    COIN_ACHIEVE,
    AD_EARN_COIN,
    AD_BREAK,
    USE_TIP_EFFECT,
    LOBBY,
    RACING_WHEEL,
    RACING_WHEEL_SKIN,
    RACING_WHEEL_BOX,
    FINISH,
    SETTING,
    LANGUE,
    RATE_US,
    CONTACT_US,
    LB_SEVENT_REWARD,
    OFF_LINE_COIN,
    GAME_OPEN,
    // Declared, never registered.
    GM_CONSOLE,
    MENU,
    ACHIEVEMENT_REWARD_MOVE,
    SCORE,
    GM_INSTRUCTION,
    NEW_GIFT_PACKAGE,
    REWARD_FINISH,
    NO_NETWORK,
    LB_GAME_LEVELS,
    LB_GAME_STAGE,
    LB_ACHIEVEMENT,
    LB_CHOOSE_SAVE,
    LB_LOADING_SCENE,
    GET_SKIN,
};

inline constexpr int kWindowIdCount = static_cast<int>(WindowId::GET_SKIN) + 1;

// The identifier as written in code and logs ("FINISH").
std::string_view WindowIdName(WindowId id);
// The identifier of that name, if any.
std::optional<WindowId> ParseWindowId(std::string_view name);

}  // namespace game
