/*
 * Keeps one day's counters in memory and writes the whole record back as JSON text through Prefs.
 * Init() has to run first: it either adopts the record stored today or rolls an older one over to
 * the new day. After that, the changing methods fetch the record through Record(), which turns
 * them into logged no-ops while none is loaded. Most then call Store(), and those that announce a
 * change send their event last, once the new value is saved.
 */
#include "game/framework/DailyDataModel.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/framework/StoredInt.h"
#include "game/framework/TimeTool.h"

namespace game {

using engine::Prefs;

DailyDataModel::DailyDataModel(CreateKey) {}

void DailyDataModel::Init() {
    const int today = TimeTool::Now().DayOfYear();

    std::optional<DailyData> stored;
    if (Prefs::HasKey(kDailyDataKey)) {
        std::string problem;
        stored = DailyDataFromJson(Prefs::GetString(kDailyDataKey), problem);
        if (!stored) engine::Log::Errorf("@DailyDataModel stored {} ignored ({}); starting a new record", kDailyDataKey, problem);
    }
    if (stored && stored->dayOfYear == today) {
        data_ = stored;  // same day: nothing changes
        return;
    }

    DailyData d;
    if (stored) {
        d = *stored;
    } else {
        // Dating the new record today makes the gap below 0, so the streak stays 1 while totalDay
        // goes from 0 to 1.
        d.consecutiveDay = 1;
        d.dayOfYear = today;
    }
    // Yesterday extends the streak, a gap breaks it; after the turn of the year the
    // difference is negative and the streak is left as it was.
    const int gap = today - d.dayOfYear;
    if (gap == 1) {
        ++d.consecutiveDay;
    } else if (gap >= 2) {
        d.consecutiveDay = 0;
    }
    ++d.totalDay;
    d.dayOfYear = today;
    d.dailyVideo = kDailyVideos;
    d.isShowedScoreAuto = false;
    d.inGameWatchVideoCnt = 0;
    d.adNativeInterstitialTrapCnt = 0;
    d.fbNativeAdTrapCnt = 0;
    d.rouletteCoinNotWatchAd = 0;
    // Must precede Store(), which writes data_ and not the local copy.
    data_ = d;
    Store();

    // Compares with the longest streak announced, not yesterday's: with 4 saved, a streak rebuilt
    // to 4 sends no payload, and 5 saves and sends 5.
    if (ReadStoredInt("DailyDataModel", kConsecutiveDayKey, {0, std::numeric_limits<int>::max(), 0}) <
        d.consecutiveDay) {
        Prefs::SetInt(kConsecutiveDayKey, d.consecutiveDay);
        SendEvent(DailyEvent::DAILY_LOGIN, d.consecutiveDay);
    } else {
        SendEvent(DailyEvent::DAILY_LOGIN);
    }
}

DailyData* DailyDataModel::Record(std::string_view operation) {
    if (!data_) {
        engine::Log::Warnf("@DailyDataModel {} before Init(); ignored", operation);
        return nullptr;
    }
    return &*data_;
}

void DailyDataModel::Store() const {
    if (data_) Prefs::SetString(kDailyDataKey, DailyDataToJson(*data_));
}

void DailyDataModel::WatchedDailyVideo() {
    DailyData* d = Record("WatchedDailyVideo");
    if (!d) return;
    // At 0 the subtraction gives -1 and is raised back to 0; the record is still stored and the
    // event still sent.
    d->dailyVideo = std::max(0, d->dailyVideo - 1);
    Store();
    SendEvent(DailyEvent::DAILY_VIDEO_UPDATE);
}

void DailyDataModel::WatchOneVideoInGame() {
    DailyData* d = Record("WatchOneVideoInGame");
    if (!d) return;
    ++d->inGameWatchVideoCnt;
    Store();
    SendEvent(DailyEvent::IN_GAME_WATCH_VIDEO_UPDATE);
}

void DailyDataModel::OnNativeInterstitialDailyTrap() {
    DailyData* d = Record("OnNativeInterstitialDailyTrap");
    if (!d) return;
    ++d->adNativeInterstitialTrapCnt;
    Store();
}

void DailyDataModel::OnFbNativeAdDailyTrap() {
    DailyData* d = Record("OnFbNativeAdDailyTrap");
    if (!d) return;
    ++d->fbNativeAdTrapCnt;
    Store();
}

void DailyDataModel::SetRouletteCoinNotWatchAd(int value) {
    DailyData* d = Record("SetRouletteCoinNotWatchAd");
    if (!d) return;
    // Replaces the count instead of adding to it, and no event follows.
    d->rouletteCoinNotWatchAd = value;
    Store();
}

void DailyDataModel::ShowedScoreAuto() {
    DailyData* d = Record("ShowedScoreAuto");
    if (!d) return;
    d->isShowedScoreAuto = true;
}

}  // namespace game
