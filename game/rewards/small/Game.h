#pragma once
// Game: two shortcuts the reward screens and the settings window share: the one-button
// notice and the rate prompt, with the "has been asked to rate" flag the prompt leaves.
#include <functional>
#include <string>
#include <string_view>

namespace game {

class Game {
public:
    // Stored as 1 once the rate prompt has been shown.
    static constexpr std::string_view kScoredKey = "isScored";

    Game() = delete;

    // Opens CONFIRM with the rich text; `confirmCallback` (may be empty) runs when the
    // player taps the button. See ConfirmWindow::Open.
    static void ShowConfirmWindow(std::string ubbContent, std::function<void()> confirmCallback = {});

    // Opens RATE_US (bDelayShow: opened by the game on its own rather than by the player),
    // stores "isScored" := 1, sets the rated flag and sends IS_SCORED with true.
    static void ShowScoreWindow(bool bDelayShow);

    // Reads the stored flag into the rated flag; called once at start-up.
    static void InitScored();
    // Whether the rate prompt has been shown on this installation.
    static bool isScored() { return isScored_; }

private:
    friend void ResetGameState();
    static void Reset() { isScored_ = false; }

    static inline bool isScored_ = false;
};

}  // namespace game
