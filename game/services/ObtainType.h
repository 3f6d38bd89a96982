#pragma once
// Why the player gained coins; the coin windows pass it along and analytics reports it as
// "obtain_type".
namespace game {

enum class ObtainType {
    OT_SEVEN_REWARD = 0,
    OT_ONLINE_REWARD = 1,
    OT_FREE_COIN = 2,
    OT_FINISH_VIDEO = 4,
    OT_SHOP_QUIT_VIDEO = 5,
    OT_GAME_VIDEO = 6,
    OT_THIRD_LOGIN = 7,
    OT_MISSION_REWARD = 8,
    OT_LEVEL_UP = 9,
    OT_ROULETTE = 10,
    OT_DAILYCHALLENGES_FINISH_VIDEO = 11,
    NONE = 12,
};

// What coins were spent on, reported as "use_type".
enum class UseGoldType {
    UGT_BUY_TIP = 0,
    UGT_UNLOCK_STAGE = 1,
    UGT_GOLD_TIP = 2,
};

}  // namespace game
