#pragma once
// SpeedUpgrades: the race window's three coin upgrades (acceleration, top speed, offline
// income) on their buttons: levels, prices, "LV." and MAX labels, the arrow that marks an
// affordable upgrade, and buying (or the rewarded-video coin offer when coins are short).
#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace game {

class UIBtn;

class SpeedUpgrades {
public:
    enum class Kind { AddSpeed = 0, MaxSpeed = 1, OffLine = 2 };

    SpeedUpgrades();
    ~SpeedUpgrades();
    SpeedUpgrades(const SpeedUpgrades&) = delete;
    SpeedUpgrades& operator=(const SpeedUpgrades&) = delete;

    // The buttons (any may be null) and what to call after every arrow refresh.
    void Bind(UIBtn* addSpeed, UIBtn* maxSpeed, UIBtn* offLine, std::function<void()> afterRefresh);
    // Stops the arrow timers and lets go of the buttons' click handlers.
    void Unbind();

    // Reads the three levels from the stored settings, each limited by its cap. A stored
    // level above its cap is shown as the cap and logged.
    void InitModel();

    int level(Kind kind) const { return slot(kind).level; }
    int cap(Kind kind) const;
    // Coins of the next level, or -1 at the cap (or when the price list has no entry).
    int price(Kind kind) const;

    void UpdateAddSpeedBtn();
    void UpdateMaxSpeedBtn();
    void UpdateMaxOffLineBtn();
    // Prices, labels and arrows of every upgrade below its cap; then the after-refresh call.
    void UpdateBtnLevelUp();

    void OnClickAddSpeed() { Buy(Kind::AddSpeed); }
    void OnClickSpeed() { Buy(Kind::MaxSpeed); }
    void OnClickOffLine() { Buy(Kind::OffLine); }

private:
    struct Slot {
        UIBtn* button = nullptr;
        int clickId = 0;
        int level = 0;
    };
    Slot& slot(Kind kind) { return slots_[static_cast<int>(kind)]; }
    const Slot& slot(Kind kind) const { return slots_[static_cast<int>(kind)]; }
    const std::vector<int>& prices(Kind kind) const;

    void Buy(Kind kind);
    // The button's buy page with price and arrow (and the "LV." label for the first two).
    void ShowBuyable(Kind kind);
    void UpdateButton(Kind kind);
    // Plays the looping arrow animation of every shown arrow (0.1 s after a refresh).
    void PlayArrows();

    std::array<Slot, 3> slots_{};
    std::function<void()> afterRefresh_;
};

}  // namespace game
