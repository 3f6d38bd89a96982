/*
 * Connects moments in the game, such as a race finish or the app's return from the background, to
 * ad scenes. Both kinds of show go through ADTrader with a callback that asks for the same scene
 * to be loaded again. Hooks in AdAgent's seams decide on the resume interstitial and on marking
 * the group cooldowns after a video; an unset hook counts as no.
 */
#include "game/services/ads/AdLabor.h"

#include <string>
#include <utility>

#include "engine/core/Trace.h"
#include "game/framework/WindowId.h"
#include "game/framework/WindowManager.h"
#include "game/race/RacingWheelModel.h"
#include "game/services/ads/ADTrader.h"
#include "game/services/ads/AdAgent.h"

namespace game {
namespace {

void TraceLabor(std::string_view op, std::string_view scene) {
    if (engine::Trace::Wants("ad")) engine::Trace::Emit("ad", {{"op", op}, {"scene", scene}});
}

}  // namespace

void AdLabor::ShowInterAd(std::string_view sceneName, bool insertBreakUI) {
    ADTrader& trader = ADTrader::inst();
    if (!trader.scheduler().HasScene(sceneName)) return;
    // The callback can run after the caller's view has gone, so it captures this string of its
    // own.
    const std::string scene(sceneName);
    if (insertBreakUI && trader.IsAvaiable(scene)) {
        // The break screen shows the ad itself a second after it opens. Until the screen
        // exists in this build, the ad is shown straight away.
        TraceLabor("break_screen", scene);
        const auto info = WindowManager::GetWindowInfo(WindowId::AD_BREAK);
        // A missing window entry, one without a type, or a failed Open falls through to the direct
        // show below.
        if (info && info->windowType && WindowManager::Open(WindowId::AD_BREAK, {scene})) return;
    }
    trader.Show(scene, AdScheduler::CloseCallback([scene] { ADTrader::inst().Load(scene); }));
}

void AdLabor::ShowVideoAd(std::string_view sceneName, std::function<void(bool)> calleeVideoClose) {
    const std::string scene(sceneName);
    ADTrader::inst().Show(scene, AdScheduler::VideoCallback([scene, callback = std::move(calleeVideoClose)](bool isReward) {
        ADTrader::inst().Load(scene);
        // What the caller is told, so a trace shows every reward the game was allowed to give.
        if (engine::Trace::Wants("ad")) {
            engine::Trace::Emit("ad", {{"op", "video_result"}, {"scene", scene}, {"rewarded", isReward}});
        }
        if (callback) callback(isReward);
        // Read after the caller's callback, so a change the callback makes to the hook already
        // counts for this video.
        const auto& flag = AdAgent::inst().seams.needResetInsertCdAfterWatchFinishVideo;
        if (flag && flag()) AdAgent::inst().MarkGroupsOnCD();
    }));
}

void AdLabor::OnAppStartCheck() {
    AdAgent::inst().InitAd();
    AdAgent::inst().AppStart();
}

void AdLabor::OnAppResume() {
    const auto& flag = AdAgent::inst().seams.showAwakeInsert;
    if (flag && flag()) ShowInterAd("scn_insert_awake", true);
}

void AdTool::PlayAd() {
    RacingWheelModel& model = RacingWheelModel::inst();
    if (!model.onVideoNextLevel) {
        ADTrader::inst().Load(kFinishScene);
        AdLabor::ShowInterAd(kFinishScene, true);
        return;
    }
    // The flag is used up here: it skips one finish, and the next one shows an ad unless the flag
    // is set again.
    model.onVideoNextLevel = false;
    TraceLabor("finish_skipped_after_video", kFinishScene);
}

}  // namespace game
