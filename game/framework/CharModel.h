#pragma once
// The player profile: coin balance, race level number, theme, reward dates, login reward
// flag and first-start time. Every value lives in the stored settings and is written back
// the moment it changes; changes are announced on the model's own CharEvent table.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/framework/ModelBase.h"
#include "game/framework/Singleton.h"

namespace game {

enum class CharEvent {
    EXP_UPDATE,
    LEVEL_UPDATE,
    GOLDEN_UPDATE,        // payload: the new balance (int)
    TIPS_CNT_UPDATE,
    AD_TO_TIPS_CNT_UPDATE,
    LAST_REWARD_UPDATE,   // payload: the value (int)
    REWARD_DAY_COUNT,     // payload: the value (int)
    ONLINE_REWARD_UPDATE, // payload: the value (int, unsigned 32-bit range)
    LOGIN_RWD_UPDATE,     // payload: the value (bool)
    GAME_THEME_CHANGE,    // no payload
};

enum class GameTheme { NORMAL = 0, CHRISTMAS = 1, NIGHT = 2 };

class CharModel : public ModelBase, public Singleton<CharModel> {
public:
    // Stored-setting keys of the profile.
    static constexpr std::string_view kGoldKey = "gold";
    static constexpr std::string_view kLevelKey = "RACING_WHEEL_LEVEL_NUMBER";
    static constexpr std::string_view kThemeKey = "GameTheme";
    static constexpr std::string_view kLastRewardKey = "lastRewardTime";
    static constexpr std::string_view kRewardDayCountKey = "rewardDayCount";
    static constexpr std::string_view kOnlineRewardKey = "onlineRewardTime";
    static constexpr std::string_view kLoginRwdKey = "lbLoginRwd";
    static constexpr std::string_view kFreeTipsKey = "freeTipsUsedCnt";
    static constexpr std::string_view kOldTipsKey = "tipsCnt";
    static constexpr std::string_view kScreenAssetsKey = "SCREEN_ASSETS";
    static constexpr std::string_view kUuidKey = "uuid";
    static constexpr std::string_view kFirstAwakeKey = "FirstAwakeTime";

    // Coin limits: a single addition above kMaxAddGold, or any addition while the balance
    // is above kGoldCeiling, is dropped; so the balance tops out at 100999999.
    static constexpr int kMaxAddGold = 999999;
    static constexpr int kGoldCeiling = 100000000;
    // The race level number stays within 1 to kMaxLevel: winning at the last one keeps it.
    static constexpr int kMaxLevel = 1000000;

    // Fixed at creation; never change in this game.
    static constexpr bool useBetaData = false;
    static constexpr bool useSettleCoinBeta = false;
    static constexpr bool useRouletteBeta = true;
    static constexpr bool showFinishRoulette = false;

    // Created by inst() on first use, reading every value from the store.
    explicit CharModel(CreateKey);

    int gold() const { return gold_; }
    // Adds coins within the limits above; a negative amount is refused with an error log.
    void AddGold(int num);
    // Takes coins away, never below 0 (the caller checks the balance first).
    void UseGold(int useNum);

    // The stored race level number (1 when never stored).
    int GetLevel() const;
    void SetLevelUp();
    // The level whose designed content is built for the current level number.
    int GetAssetLevel() const;
    // Stores the screen asset index (0 for levels 1-5, 1 for 6-10, 0 for 11-15, ...) of
    // `currentLevel`, the race controller's level number, when it differs from the stored one.
    void SetScreenAssetUp(int currentLevel);

    GameTheme gameTheme() const { return gameTheme_; }
    // Stores and announces a different theme; the same theme does nothing.
    void SetGameTheme(GameTheme theme);

    int lastRewardDay() const { return lastRewardDay_; }
    int rewardDayCount() const { return rewardDayCount_; }
    std::uint32_t onlineRewardTime() const { return onlineRewardTime_; }
    bool isLoginRwded() const { return isLoginRwded_; }
    // Set, store and announce the value (also when unchanged).
    void UpdateLastRewardTime(int value);
    void UpdateRewardDayCount(int value);
    void UpdateOnlineRewardTime(std::uint32_t value);
    // Only when it differs: set, store 1/0 and announce.
    void SaveLoginRwded(bool value);

    int FreeTipCnt() const;
    void CostFreeTipOnce();
    // Stores the count minus one; the argument is not used.
    void AddFreeTipCnt(int value);

    const std::string& uuid() const { return uuid_; }

    // Called once by start-up: reads FirstAwakeTime, or on the very first start records
    // the current time there.
    void InitFirstAwake();
    std::uint32_t firstAwakeTime() const { return firstAwakeTime_; }
    bool isFirstAwake() const { return isFirstAwake_; }

private:
    int gold_ = 0;
    GameTheme gameTheme_ = GameTheme::NORMAL;
    int lastRewardDay_ = 0;               // day stamp of the last seven-day reward
    int rewardDayCount_ = 0;              // seven-day rewards claimed
    std::uint32_t onlineRewardTime_ = 0;
    bool isLoginRwded_ = false;
    std::string uuid_;
    std::uint32_t firstAwakeTime_ = 0;    // seconds since 1970 of the first start
    bool isFirstAwake_ = false;           // this run is the first start on this device
};

}  // namespace game
