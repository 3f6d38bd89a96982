#pragma once
// GameText: every text the game's code builds, as read-only properties that return the
// translation of a fixed source text in the current language (LangueModel::Translation).
// The source text is the key into Langue/<code>_code: it must match the files exactly.
// Placeholders {0}, {1} are filled by the caller (fmt::format / FormatText); "[br]" breaks
// the line (MyUBBParser).
#include <span>
#include <string>
#include <string_view>

namespace game {

// X(key, source text, shown by this game). Keys marked false belong to the shared text
// table but this game never shows them; the language files do not carry them.
#define ROLL_GAME_TEXTS(X)                                                        \
    X(TIME_DAY, "{0}d", false)                                                    \
    X(TIME_HOUR, "{0}h", false)                                                   \
    X(TIME_MINUTE, "{0}m", false)                                                 \
    X(TIME_SECOND, "{0}s", false)                                                 \
    X(COMMON_1, "+{0} coins", false)                                              \
    X(COMMON_2, "Not enough coins", false)                                        \
    X(COMMON_3, "Unlocked!", false)                                               \
    X(COMMON_4, "登陆失败。", true)                                               \
    X(COMMON_5, "Signed in.", false)                                              \
    X(SIGN_IN_NO_REWARD, "Sign in to keep your progress.", true)                  \
    X(COMMON_6, "当前取不到广告", true)                                           \
    X(COMMON_7, "Please try again later.", false)                                 \
    X(COMMON_8, "Network error", false)                                           \
    X(COMMON_10, "Claimed", false)                                                \
    X(COMMON_11, "联网后可获得金币。", true)                                      \
    X(COMMON_12, "Come back tomorrow!", false)                                    \
    X(COMMON_13, "Free", false)                                                   \
    X(COMMON_14, "Watch a video to unlock", false)                                \
    X(COMMON_15, "---Please don't delete the important info below!---", true)     \
    X(COMMON_16, "Copied", false)                                                 \
    X(COMMON_17, "Thanks for rating!", false)                                     \
    X(COMMON_18, "New record!", false)                                            \
    X(COMMON_19, "{0}[br]已经开启！", true)                                       \
    X(COMMON_20, "Coming soon", false)                                            \
    X(COMMON_21, "Locked", false)                                                 \
    X(COMMON_22, "Level up!", false)                                              \
    X(COMMON_23, "{0}倍", true)                                                   \
    X(COMMON_24, "Reward doubled!", false)                                        \
    X(COMMON_25, "+{0} keys", false)                                              \
    X(COMMON_26, "New skin!", false)                                              \
    X(COMMON_27, "All levels cleared!", false)                                    \
    X(SEVEN_REWARD_1, "Day{0}", false)                                            \
    X(ONLINE_REWARD_1, "Online reward", false)                                    \
    X(ONLINE_REWARD_2, "Next reward in {0}", false)                               \
    X(ONLINE_REWARD_3, "Ready!", false)                                           \
    X(BUY_TIP_1, "Buy hints", false)                                              \
    X(NOTIFICATION_1, "rollvane 3D", true)                                        \
    X(NOTIFICATION_2, "新的挑战在等着你。", true)                                 \
    X(NOTIFICATION_3, "Your coins are waiting!", false)                           \
    X(NOTIFICATION_4, "Your daily reward is ready.", false)                       \
    X(NOTIFICATION_5, "获得1个提示", true)                                        \
    X(LEVEL_NUMBER, "Level {0}", true)                                            \
    X(PLAYER_NAME, "Player", true)                                                \
    X(AI_NAME_1, "name1", true)                                                   \
    X(AI_NAME_2, "name2", true)                                                   \
    X(AI_NAME_3, "name3", true)                                                   \
    X(AI_NAME_4, "name4", true)                                                   \
    X(AI_NAME_5, "name5", true)                                                   \
    X(AI_NAME_6, "name6", true)                                                   \
    X(AI_NAME_7, "name7", true)                                                   \
    X(AI_NAME_8, "name8", true)                                                   \
    X(AI_NAME_9, "name9", true)                                                   \
    X(AI_NAME_10, "name10", true)                                                 \
    X(AI_NAME_11, "name11", true)                                                 \
    X(AI_NAME_12, "name12", true)                                                 \
    X(AI_NAME_13, "name13", true)                                                 \
    X(AI_NAME_14, "name14", true)                                                 \
    X(AI_NAME_15, "name15", true)                                                 \
    X(AI_NAME_16, "name16", true)                                                 \
    X(AI_NAME_17, "name17", true)                                                 \
    X(AI_NAME_18, "name18", true)                                                 \
    X(AI_NAME_19, "name19", true)                                                 \
    X(AI_NAME_20, "name20", true)                                                 \
    X(BTN_LEVEL_MAX, "MAX", true)                                                 \
    X(OFF_LINE_COIN, "{0}/hours", true)                                           \
    X(GAME_MODE_EASY, "Easy", false)                                              \
    X(GAME_MODE_NORMAL, "Normal", false)                                          \
    X(GAME_MODE_HARD, "Hard", false)                                              \
    X(GAME_MODE_ELITE, "Elite", false)                                            \
    X(GAME_MODE_ELITE2, "Elite II", false)                                        \
    X(GAME_MODE_EXPERT, "Expert", false)                                          \
    X(GAME_MODE_EXPERT2, "Expert II", false)                                      \
    X(GAME_MODE_MASTER, "Master", false)                                          \
    X(GAME_MODE_EXTEND1, "Extra I", false)                                        \
    X(GAME_MODE_EXTEND2, "Extra II", false)                                       \
    X(GAME_MODE_PROFESSION, "Professional", false)                                \
    X(GAME_MODE_FLOW_BRIDGES, "Bridges", false)                                   \
    X(GAME_MODE_FLOW_HEXES, "Hexes", false)

struct GameTextRow {
    std::string_view key;     // "PLAYER_NAME"
    std::string_view source;  // "Player"
    bool shown;               // this game shows it (the language files carry it)
};

class GameText {
public:
#define ROLL_GAME_TEXT_PROPERTY(key, source, shown) static std::string key();
    ROLL_GAME_TEXTS(ROLL_GAME_TEXT_PROPERTY)
#undef ROLL_GAME_TEXT_PROPERTY

    // The name of opponent n (1-20: AI_NAME_n); the source text "name<n>" otherwise.
    static std::string AI_NAME(int n);

    // Every row of the table, in the order above.
    static std::span<const GameTextRow> Rows();
};

// Fills the positional placeholders {0}, {1}, ... of a translated text. A placeholder
// without an argument stays as written; a brace that is not a placeholder is kept, so a
// translation never throws.
std::string FormatText(std::string_view text, std::span<const std::string> args);

}  // namespace game
