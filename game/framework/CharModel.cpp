#include "game/framework/CharModel.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/framework/Guid.h"
#include "game/framework/LevelLoop.h"
#include "game/framework/StoredInt.h"
#include "game/framework/TimeTool.h"

namespace game {

using engine::Prefs;

namespace {
constexpr std::string_view kOwner = "CharModel";  // names the model in stored-value warnings
}  // namespace

// The order matters: the old tip count is converted through AddGold, so it must follow
// the read of the balance; the theme is applied last.
CharModel::CharModel(CreateKey) {
    if (!Prefs::HasKey(kUuidKey)) Prefs::SetString(kUuidKey, NewGuid());
    uuid_ = Prefs::GetString(kUuidKey);

    constexpr int kAnyInt = std::numeric_limits<int>::max();
    gold_ = ReadStoredInt(kOwner, kGoldKey, {0, kGoldCeiling + kMaxAddGold, 0});
    // Checked once here; the level is read from the store every time after this.
    ReadStoredInt(kOwner, kLevelKey, {1, kMaxLevel, 1});

    // Earlier versions kept hint "tips"; each one becomes 50 coins, within the coin limits.
    const int tips = ReadStoredInt(kOwner, kOldTipsKey, {0, kAnyInt, 0});
    if (tips > 0) {
        const long long coins = 50LL * tips;
        AddGold(coins > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(coins));
        Prefs::DeleteKey(kOldTipsKey);
    }

    constexpr int kAnyNegative = std::numeric_limits<int>::min();
    lastRewardDay_ = ReadStoredInt(kOwner, kLastRewardKey, {kAnyNegative, kAnyInt, 0});
    rewardDayCount_ = ReadStoredInt(kOwner, kRewardDayCountKey, {0, kAnyInt, 0});
    // Unsigned 32-bit values are stored as the int with the same bits.
    onlineRewardTime_ = static_cast<std::uint32_t>(ReadStoredInt(kOwner, kOnlineRewardKey, {kAnyNegative, kAnyInt, 0}));
    isLoginRwded_ = ReadStoredInt(kOwner, kLoginRwdKey, {kAnyNegative, kAnyInt, 0}) > 0;
    ReadStoredInt(kOwner, kFreeTipsKey, {kAnyNegative, kAnyInt, 0});
    ReadStoredInt(kOwner, kScreenAssetsKey, {0, 1, 0});

    const int theme = ReadStoredInt(kOwner, kThemeKey,
                                    {static_cast<int>(GameTheme::NORMAL), static_cast<int>(GameTheme::NIGHT),
                                     static_cast<int>(GameTheme::NORMAL)});
    if (static_cast<GameTheme>(theme) != gameTheme_) {
        gameTheme_ = static_cast<GameTheme>(theme);
        Prefs::SetInt(kThemeKey, theme);
        SendEvent(CharEvent::GAME_THEME_CHANGE);
    }
}

void CharModel::AddGold(int num) {
    if (num < 0) {
        engine::Log::Errorf("error add num:{}", num);
        return;
    }
    if (num > kMaxAddGold || gold_ > kGoldCeiling) return;
    const long long sum = static_cast<long long>(gold_) + num;
    // The sum fits an int, since the check above limits it to 100000000 + 999999. The zero branch
    // matters when the store held a negative balance: -100 plus 50 ends at 0.
    gold_ = sum <= 0 ? 0 : static_cast<int>(sum);
    Prefs::SetInt(kGoldKey, gold_);
    SendEvent(CharEvent::GOLDEN_UPDATE, gold_);
}

void CharModel::UseGold(int useNum) {
    if (useNum < 0) {
        engine::Log::Errorf("@CharModel UseGold refuses a negative amount {}", useNum);
        return;
    }
    // With a balance of 30, using 50 leaves -20, which is stored as 0. The 64-bit difference
    // cannot overflow even if the loaded balance was negative.
    const long long rest = static_cast<long long>(gold_) - useNum;
    gold_ = rest < 0 ? 0 : static_cast<int>(rest);
    Prefs::SetInt(kGoldKey, gold_);
    SendEvent(CharEvent::GOLDEN_UPDATE, gold_);
}

// Checked when the profile was created; clamped here too, so that nothing written since
// (a tool, a test) can hand the race a level it cannot build.
int CharModel::GetLevel() const { return std::clamp(Prefs::GetInt(kLevelKey, 1), 1, kMaxLevel); }

// At the last level the number stays: it never wraps round.
void CharModel::SetLevelUp() { Prefs::SetInt(kLevelKey, std::min(GetLevel() + 1, kMaxLevel)); }

int CharModel::GetAssetLevel() const { return AssetLevelFor(GetLevel(), LevelLoop::Load()); }

void CharModel::SetScreenAssetUp(int currentLevel) {
    if (currentLevel < 1) {
        engine::Log::Errorf("@CharModel SetScreenAssetUp needs a level number of 1 or more, got {}", currentLevel);
        return;
    }
    // Integer division groups levels by five and the remainder alternates the groups: level 7
    // gives 6 / 5 = 1, index 1; level 11 gives 10 / 5 = 2, index 0. Levels below 1 are refused
    // above because they could produce a negative index.
    const int index = (currentLevel - 1) / 5 % 2;
    if (index != Prefs::GetInt(kScreenAssetsKey, 0)) Prefs::SetInt(kScreenAssetsKey, index);
}

void CharModel::SetGameTheme(GameTheme theme) {
    if (theme == gameTheme_) return;
    gameTheme_ = theme;
    Prefs::SetInt(kThemeKey, static_cast<int>(theme));
    SendEvent(CharEvent::GAME_THEME_CHANGE);
}

void CharModel::UpdateLastRewardTime(int value) {
    lastRewardDay_ = value;
    Prefs::SetInt(kLastRewardKey, value);
    SendEvent(CharEvent::LAST_REWARD_UPDATE, value);
}

void CharModel::UpdateRewardDayCount(int value) {
    rewardDayCount_ = value;
    Prefs::SetInt(kRewardDayCountKey, value);
    SendEvent(CharEvent::REWARD_DAY_COUNT, value);
}

void CharModel::UpdateOnlineRewardTime(std::uint32_t value) {
    onlineRewardTime_ = value;
    // The cast keeps the bits, so 3000000000 is stored as -1294967296 and the constructor's cast
    // turns it back.
    Prefs::SetInt(kOnlineRewardKey, static_cast<int>(value));
    SendEvent(CharEvent::ONLINE_REWARD_UPDATE, value);
}

void CharModel::SaveLoginRwded(bool value) {
    if (value == isLoginRwded_) return;
    isLoginRwded_ = value;
    Prefs::SetInt(kLoginRwdKey, value ? 1 : 0);
    SendEvent(CharEvent::LOGIN_RWD_UPDATE, value);
}

int CharModel::FreeTipCnt() const { return Prefs::GetInt(kFreeTipsKey, 0); }

void CharModel::CostFreeTipOnce() { Prefs::SetInt(kFreeTipsKey, FreeTipCnt() + 1); }

void CharModel::AddFreeTipCnt(int /*value*/) { Prefs::SetInt(kFreeTipsKey, FreeTipCnt() - 1); }

void CharModel::InitFirstAwake() {
    if (Prefs::HasKey(kFirstAwakeKey)) {
        isFirstAwake_ = false;
        const std::string text = Prefs::GetString(kFirstAwakeKey);
        std::uint32_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Parsing stops at the first character that is no digit, so "12ab" yields 12 without an
        // error code; comparing the end pointer rejects it. Empty text and numbers above 32 bits
        // fail through the error code.
        if (ec != std::errc{} || end != text.data() + text.size()) {
            engine::Log::Errorf("@CharModel stored {} \"{}\" is not a number of seconds; using 0", kFirstAwakeKey, text);
            value = 0;
        }
        firstAwakeTime_ = value;
        return;
    }
    isFirstAwake_ = true;
    firstAwakeTime_ = TimeTool::GetUtcSecond();
    Prefs::SetString(kFirstAwakeKey, std::to_string(firstAwakeTime_));
}

}  // namespace game
