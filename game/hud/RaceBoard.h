#pragma once
// RaceBoard: the race window's ranking board (one row per rank, the player's row yellow)
// and its progress track (one icon per lane, at the share of the track its wheel has run).
#include <array>
#include <vector>

namespace engine::ui {
class GImage;
class GTextField;
}  // namespace engine::ui

namespace game {

class UIGameProgress;
class UIRankings;
class WheelControl;

class RaceBoard {
public:
    static constexpr int kRows = 4;

    // Takes the rows, icons and board images; with fewer than four lanes the rows, icons
    // and images of the missing lanes are hidden.
    void InitRankingUI(UIRankings* rankings, UIGameProgress* progress, int lanes);

    // Rows in race order, icons to their wheels' progress, each wheel's rank badge.
    void UpdateRanking(const std::vector<WheelControl*>& wheels);
    // Icons only; true once every wheel has reached the end line.
    bool UpdateRunWay(const std::vector<WheelControl*>& wheels);
    // Every icon back to the start of the track.
    void ResetIcons();

    engine::ui::GTextField* row(int i) const { return rows_[static_cast<std::size_t>(i)]; }
    engine::ui::GImage* icon(int lane) const { return icons_[static_cast<std::size_t>(lane)]; }
    float imageLength() const { return imageLength_; }

private:
    // Share of the track run by `wheel`, 0 to 1.
    static float Progress(const WheelControl& wheel);
    void MoveIcon(const WheelControl& wheel);

    std::array<engine::ui::GTextField*, kRows> rows_{};
    std::array<engine::ui::GImage*, kRows> icons_{};
    std::array<engine::ui::GImage*, kRows> images_{};
    float imageLength_ = 0;
};

}  // namespace game
