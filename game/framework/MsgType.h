#pragma once
// Identifiers of the game-wide events on the bus (Message). Numeric values are internal
// and never stored; MsgTypeName gives the identifier's text for the trace and for logs.
#include <string_view>

namespace game {

// X(name): first the events this game sends, then the ones only declared for completeness.
#define GAME_MSG_TYPES(X)        \
    X(APPLICATION_PAUSE)         \
    X(ANIMATION_PLAY_COMPLETE)   \
    X(BACK_MENU_CLICK)           \
    X(LOBBY_SHOW)                \
    X(THIRD_INITILIZED)          \
    X(THIRD_DEPENDENCES_OVER)    \
    X(THIRD_FIREBASE_COMPLETE)   \
    X(PRELOAD_FINISH)            \
    X(AD_VIDEO_STATE_CHANGE)     \
    X(BOX_KEY_CNT_CHANGE)        \
    X(RACING_WHEEL_GAME_START)   \
    X(RACING_WHEEL_GAME_RESET)   \
    X(UPDATE_RANKING)            \
    X(UPDATE_PROGRESS_BAR)       \
    X(GET_AERATE)                \
    X(USE_AERATE)                \
    X(END_EFF_CLOSE)             \
    X(VESKOR_TOOL_CHANGE)        \
    X(GET_COIN_CLOSE)            \
    X(REACH_END_ACCELERATE)      \
    X(MENU_OPEN)                 \
    X(MENU_CLOSE)                \
    X(BACK_HOME_PAGE)            \
    X(GAME_START)                \
    X(SHOW_GM_LOG)               \
    X(FREE_USE_TIP)              \
    X(ENTER_GAME)                \
    X(NEW_GIFT_WIN_AUTO_OPEN)    \
    X(LB_CHANGE_STATE)           \
    X(LB_SCENE_PROGRESS)         \
    X(LB_SCENE_COMPLETE)         \
    X(LB_PLAY_GAME_FADE_IN)      \
    X(LB_PLAY_GAME_FADE_OUT)     \
    X(LB_PLAY_STAGE_FADE_OUT)    \
    X(LB_STOP_GAME_FADE)         \
    X(LB_GAME_INFO_UPDATE)       \
    X(IS_SCORED)                 \
    X(FB_RMT_CFG_UPDATE)         \
    X(STAGE_PASS)                \
    X(GAME_LOGIN)                \
    X(USE_TIP)                   \
    X(STORE_APPRAISE)            \
    X(WATCH_AD)                  \
    X(SHARE)                     \
    X(INVITE)                    \
    X(GET_ACHIEVEMENT_POINT)     \
    X(GET_COIN)                  \
    X(MODE_CLEAR)                \
    X(REWARD_ROULETTE_COUNT)     \
    X(NOTIFICATION_SWITCH)       \
    X(MISSION_CHECK_COUNT_UPDATE) \
    X(MISSION_STAGE_UPDATE)      \
    X(SHOW_GAME_THEME_EFFECT)    \
    X(HIDE_GAME_THEME_EFFECT)    \
    X(THIRD_AD_IMPORT_LINK_UPDATE) \
    X(RANKING_INIT)

enum class MsgType {
#define GAME_MSG_ENUM(name) name,
    GAME_MSG_TYPES(GAME_MSG_ENUM)
#undef GAME_MSG_ENUM
};

// Number of MsgType values.
inline constexpr int kMsgTypeCount = 0
#define GAME_MSG_COUNT(name) +1
    GAME_MSG_TYPES(GAME_MSG_COUNT)
#undef GAME_MSG_COUNT
    ;

// The identifier's name ("RACING_WHEEL_GAME_START"); "?" for a value outside the enum.
std::string_view MsgTypeName(MsgType type);

}  // namespace game
