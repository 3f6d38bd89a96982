#pragma once
// The per-day counters: login streak, daily videos, advertisement counts. Init() resets
// them on the first start of a new local day and announces the daily login.
#include <memory>
#include <optional>
#include <string_view>

#include "game/framework/DailyData.h"
#include "game/framework/ModelBase.h"
#include "game/framework/Singleton.h"

namespace game {

enum class DailyEvent {
    DAILY_VIDEO_UPDATE,          // no payload
    DAILY_LOGIN,                 // payload: the new streak (int) when it grew, else none
    IN_GAME_WATCH_VIDEO_UPDATE,  // no payload
};

class DailyDataModel : public ModelBase, public Singleton<DailyDataModel> {
public:
    static constexpr std::string_view kDailyDataKey = "dailyData";
    // The longest streak announced so far, kept apart from the record.
    static constexpr std::string_view kConsecutiveDayKey = "consecutiveDay";
    static constexpr int kDailyVideos = 5;

    explicit DailyDataModel(CreateKey);

    // Called once by start-up. Loads the record (a stored record that does not parse is
    // logged and treated as absent); on a new local day resets the counters, updates the
    // streak, stores the record and sends DAILY_LOGIN. On the same day it does nothing more.
    void Init();

    // The record, or nullopt before Init().
    const std::optional<DailyData>& data() const { return data_; }

    int dailyVideoCount() const { return data_ ? data_->dailyVideo : 0; }
    // One daily video used (not below 0); stores and sends DAILY_VIDEO_UPDATE.
    void WatchedDailyVideo();

    int WatchVideoCntInGame() const { return data_ ? data_->inGameWatchVideoCnt : 0; }
    // Stores and sends IN_GAME_WATCH_VIDEO_UPDATE.
    void WatchOneVideoInGame();

    int NativeInterstitialDailyCnt() const { return data_ ? data_->adNativeInterstitialTrapCnt : 0; }
    void OnNativeInterstitialDailyTrap();
    int fbNativeAdTrapCnt() const { return data_ ? data_->fbNativeAdTrapCnt : 0; }
    void OnFbNativeAdDailyTrap();

    int rouletteCoinNotWatchAd() const { return data_ ? data_->rouletteCoinNotWatchAd : 0; }
    void SetRouletteCoinNotWatchAd(int value);

    // totalDay; 0 when there is no record.
    int TotalLoginDay() const { return data_ ? data_->totalDay : 0; }
    bool IsShowedScoreAuto() const { return data_ && data_->isShowedScoreAuto; }
    // Marks the rating prompt shown; stored with the next change that stores the record.
    void ShowedScoreAuto();

private:
    // The record to change, or nullptr (with a warning naming `operation`) before Init().
    DailyData* Record(std::string_view operation);
    void Store() const;

    std::optional<DailyData> data_;
};

}  // namespace game
