#pragma once
// FinishRules: the finish window's small rules on plain values, kept apart from the window
// so that they are easy to check: the player's place from the final ranking, the scene of
// each video offer, and one step of the skin collection bar.
#include <string_view>
#include <vector>

namespace game {

class WheelControl;

// What the finish window's video button offers; the index is its "state" page.
enum class FinishVideoMode { DoubleCoins = 0, SkinPercent = 1, Skin = 2, SkinFree = 3 };

struct FinishRules {
    // Places shown on the finish ranking.
    static constexpr int kShownPlaces = 4;
    // A win moves the bar on by this much, the progress video by as much again.
    static constexpr int kSkinStep = 20;
    // The bar is complete here; this value itself is never stored.
    static constexpr int kSkinComplete = 100;
    // The AI's slow-down cap of the next race after any result but a win.
    static constexpr float kLossAiReduceUpperLimit = 20.0f;
    // From this profile level on the finish window asks for a rating (once).
    static constexpr int kRatePromptLevel = 5;

    // 1 to 4 when the player's wheel is among the first four of `ranking` (leader first),
    // else 0.
    static int PlayerRank(const std::vector<WheelControl*>& ranking);
    // The rewarded-video scene of a button mode; a mode without its own scene uses the
    // double-coin one. Mode 3 shows no video.
    static std::string_view VideoScene(int mode);

    struct SkinStep {
        int shown = 0;         // the bar's value after the step
        bool complete = false; // the card is complete: the skin can be taken
        bool store = false;    // the value is stored (never at completion)
    };
    // Adding `add` percent to the stored progress `stored`.
    static SkinStep AddSkinProgress(int stored, int add);
};

}  // namespace game
