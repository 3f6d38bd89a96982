/*
 * Turns the wheels' order and positions into the race window's four rows and four lane icons. The
 * list's order gives the ranks, while each wheel's runWayNumber picks its icon, so the icons keep
 * their lanes as ranks change. InitRankingUI has to run first: until then the width is 0 and the
 * row and icon pointers are null, which the updates skip.
 */
#include "game/hud/RaceBoard.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "engine/ui/GImage.h"
#include "engine/ui/GTextField.h"
#include "game/race/RacingWheelModel.h"
#include "game/ui/generated/UIGameProgress.h"
#include "game/ui/generated/UIRankings.h"
#include "game/wheels/WheelControl.h"

namespace game {
namespace {

constexpr engine::ui::Color kPlayerRow{1, 1, 0, 1};
constexpr engine::ui::Color kOtherRow{1, 1, 1, 1};

}  // namespace

void RaceBoard::InitRankingUI(UIRankings* rankings, UIGameProgress* progress, int lanes) {
    if (rankings) {
        rows_ = {rankings->ranking1, rankings->ranking2, rankings->ranking3, rankings->ranking4};
        images_ = {rankings->image1, rankings->image2, rankings->image3, rankings->image4};
    }
    if (progress) {
        icons_ = {progress->self, progress->ai1, progress->ai2, progress->ai3};
        imageLength_ = progress->width();
    }
    if (lanes == kRows) return;
    for (int i = std::max(lanes, 0); i < kRows; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (rows_[k]) rows_[k]->SetVisible(false);
        if (icons_[k]) icons_[k]->SetVisible(false);
        if (images_[k]) images_[k]->SetVisible(false);
    }
}

// A z of 50 on a track of 200 gives 0.25; on a 400 wide strip MoveIcon then sets x to 100.
float RaceBoard::Progress(const WheelControl& wheel) {
    const float length = RacingWheelModel::inst().runWayLength;
    if (length <= 0) return 0;
    return std::clamp(wheel.transform().position().z / length, 0.0f, 1.0f);
}

void RaceBoard::MoveIcon(const WheelControl& wheel) {
    const int lane = wheel.runWayNumber;
    if (lane < 0 || lane >= kRows) return;
    if (engine::ui::GImage* image = icons_[static_cast<std::size_t>(lane)]) image->SetX(Progress(wheel) * imageLength_);
}

void RaceBoard::UpdateRanking(const std::vector<WheelControl*>& wheels) {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        WheelControl* wheel = wheels[i];
        // A null entry still uses up its rank: the wheel after it is numbered as if the gap were a
        // wheel.
        if (!wheel) continue;
        if (i < rows_.size() && rows_[i]) {
            rows_[i]->SetText(fmt::format("{}.{}", i + 1, wheel->names));
            rows_[i]->SetColor(wheel->playerState == PlayerState::PLAYER ? kPlayerRow : kOtherRow);
        }
        MoveIcon(*wheel);
        wheel->UpRanking(static_cast<int>(i));
    }
}

bool RaceBoard::UpdateRunWay(const std::vector<WheelControl*>& wheels) {
    bool allThere = true;
    for (WheelControl* wheel : wheels) {
        if (!wheel) continue;
        MoveIcon(*wheel);
        const float length = RacingWheelModel::inst().runWayLength;
        // Compares the unclamped share, so one wheel short of the end makes the result false, as
        // does a track length of 0. An empty list gives true.
        if (length <= 0 || wheel->transform().position().z / length < 1.0f) allThere = false;
    }
    return allThere;
}

void RaceBoard::ResetIcons() {
    for (engine::ui::GImage* image : icons_)
        if (image) image->SetX(0);
}

}  // namespace game
