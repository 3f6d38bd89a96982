#pragma once
// AdLabor and AdTool: the game's side of advertising. AdLabor shows an interstitial
// (optionally behind the ad-break screen) or a rewarded video and reloads the scene
// afterwards; AdTool holds the finish rule: an interstitial at every race end, except the
// one right after a rewarded video of the finish window or the key chests.
#include <functional>
#include <string_view>

namespace game {

class AdLabor {
public:
    AdLabor() = delete;

    static void ShowInterAd(std::string_view sceneName, bool insertBreakUI);
    // `calleeVideoClose` gets true only when the video earned its reward.
    static void ShowVideoAd(std::string_view sceneName, std::function<void(bool)> calleeVideoClose);
    // Builds and starts the ad layer (once per run each).
    static void OnAppStartCheck();
    // The app came back from the background: the resume interstitial where the country has it.
    static void OnAppResume();
};

class AdTool {
public:
    AdTool() = delete;
    static constexpr std::string_view kFinishScene = "scn_insert_game_start";

    // At every race finish, after the finish window opened.
    static void PlayAd();
};

}  // namespace game
