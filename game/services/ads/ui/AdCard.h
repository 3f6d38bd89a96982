#pragma once
// AdCard: the full-screen card that shows the local ad service's ad: a house ad for the
// game's wheel skins (one the player does not own yet), a countdown of the ad's length and a
// close button. An interstitial's close button appears when the countdown ends; a rewarded
// video's is there from the start, but closing before the end pays nothing. Tapping the ad
// itself is a click. The card lies on the UI root above every window, named kName, so a
// script taps "AdCardFrame/btnClose".
#include <cstdint>
#include <string>

#include "engine/ui/GObject.h"
#include "game/services/ads/AdDrawer.h"

namespace game {

class UIAdCardFrame;

class AdCard {
public:
    static constexpr std::string_view kName = "AdCardFrame";
    static constexpr int kSortingOrder = 2000;  // above the windows and the banner strip
    // Pages of the card's "phase" controller.
    enum class Phase { Wait = 0, Skip = 1, Done = 2 };

    AdCard() = default;
    ~AdCard();
    AdCard(const AdCard&) = delete;
    AdCard& operator=(const AdCard&) = delete;

    // Puts the card up for `ad` (replacing one already up); the player's taps go to `actions`.
    void Show(const AdOnScreen& ad, AdPlayerActions& actions);
    // Takes the card away; nothing when none is up.
    void Hide();

    bool shown() const;
    // Whole seconds left on the countdown, as the card shows them.
    int secondsLeft() const { return shownSeconds_; }
    Phase phase() const { return phase_; }
    UIAdCardFrame* view() const;

private:
    void OnTick();
    void OnCloseClick();
    void OnBodyClick();
    void SetPhase(Phase phase);
    void ShowSeconds(int seconds);
    int HouseSkin();

    engine::ui::UIRef<engine::ui::GObject> card_;
    AdPlayerActions* actions_ = nullptr;
    bool video_ = false;
    double length_ = 0.0;     // the ad's length, seconds
    double startedAt_ = 0.0;  // TimeManager's playing time at the show
    int shownSeconds_ = -1;
    Phase phase_ = Phase::Wait;
    std::uint32_t tick_ = 0;  // TimeManager id of the countdown tick, 0 when none
    int closeClick_ = 0, bodyClick_ = 0;
    unsigned shows_ = 0;      // house ads shown, to go through the locked skins in turn
};

}  // namespace game
