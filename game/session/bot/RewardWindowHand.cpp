/*
 * Handles both reward windows by one scheme: the window must have finished showing, must not be
 * answered already or busy with a video, and then gets one tap on a button found by path. The
 * daily reward is tried only when the offline coins got no tap, so a frame carries at most one. No
 * state is kept here; whether a video was tried is read from the windows.
 */
#include "game/session/bot/RewardWindowHand.h"

#include <string>
#include <vector>

#include "engine/ui/Controller.h"
#include "engine/ui/GObject.h"
#include "game/framework/WindowManager.h"
#include "game/rewards/OffLineWindow.h"
#include "game/rewards/SevenRewardWindow.h"
#include "game/session/UiTarget.h"
#include "game/ui/generated/UIOffLineFrame.h"

namespace bot {
namespace {

const std::vector<std::string> kOffLineCollect{"OffLineFrame", "noAdBtn"};
const std::vector<std::string> kOffLineCollectNoVideo{"OffLineFrame", "btnGetCoin"};
const std::vector<std::string> kOffLineVideo{"OffLineFrame", "watchVideoBtn"};
const std::vector<std::string> kDailyClose{"SevenDayReward", "control", "btnClose"};
const std::vector<std::string> kDailyVideo{"SevenDayReward", "control", "btnDouble"};

// A window that has finished showing and waits for the player.
bool Waiting(game::WindowId id) {
    const game::WindowExtend* window = game::WindowManager::GetWindow(id);
    // IsOpening holds taps back while the window is still coming up, even if it already counts as
    // showing.
    return window && window->isShowing() && !game::WindowManager::IsOpening(id);
}

bool Tap(const std::vector<std::string>& path, engine::ScriptedInput& input) {
    const session::UiTargetLookup found = session::FindUiTarget(path);
    // A disabled or grayed button counts as no tap, which lets the caller turn to another button
    // or window.
    if (!found.object || !found.object->touchable() || found.object->grayed()) return false;
    session::TapUiObject(*found.object, input);
    return true;
}

bool AnswerOffLine(engine::ScriptedInput& input, bool takeVideos) {
    if (!Waiting(game::WindowId::OFF_LINE_COIN)) return false;
    auto* window = dynamic_cast<game::OffLineWindow*>(game::WindowManager::GetWindow(game::WindowId::OFF_LINE_COIN));
    if (!window || window->paid() || window->IsOnClosing() || window->videoShowing()) return false;
    // Page 0 of c1 carries the video offer; on another page, or without the controller, btnGetCoin
    // is tapped instead.
    const bool videoOffered = window->view() && window->view()->c1 && window->view()->c1->selectedIndex() == 0;
    if (!videoOffered) return Tap(kOffLineCollectNoVideo, input);
    // A video that brought no reward is not asked for again: the coins are taken.
    if (takeVideos && !window->videoTried()) return Tap(kOffLineVideo, input);
    return Tap(kOffLineCollect, input);
}

bool AnswerDaily(engine::ScriptedInput& input, bool takeVideos) {
    if (!Waiting(game::WindowId::LB_SEVENT_REWARD)) return false;
    auto* window =
        dynamic_cast<game::SevenRewardWindow*>(game::WindowManager::GetWindow(game::WindowId::LB_SEVENT_REWARD));
    if (!window || window->claimed() || window->videoShowing()) return false;
    // If the video button cannot be tapped, the same call goes on to btnClose, so a grayed offer
    // does not hold up the answer.
    if (takeVideos && !window->videoTried() && Tap(kDailyVideo, input)) return true;
    return Tap(kDailyClose, input);
}

}  // namespace

bool RewardWindowWaits() {
    // Only the display is tested, so this can be true while AnswerRewardWindows taps nothing, for
    // example during a video.
    return Waiting(game::WindowId::OFF_LINE_COIN) || Waiting(game::WindowId::LB_SEVENT_REWARD);
}

bool AnswerRewardWindows(engine::ScriptedInput& input, bool takeVideos) {
    return AnswerOffLine(input, takeVideos) || AnswerDaily(input, takeVideos);
}

}  // namespace bot
