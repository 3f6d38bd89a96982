/*
 * Turns a race ranking, a video button mode or a skin progress value into plain results, without
 * touching windows or storage.
 */
#include "game/rewards/FinishRules.h"

#include <algorithm>

#include "game/wheels/WheelControl.h"

namespace game {

int FinishRules::PlayerRank(const std::vector<WheelControl*>& ranking) {
    const int shown = std::min(static_cast<int>(ranking.size()), kShownPlaces);
    for (int i = 0; i < shown; ++i) {
        // Null entries are skipped but still take a place: {null, player} gives 2.
        if (ranking[i] && ranking[i]->playerState == PlayerState::PLAYER) return i + 1;
    }
    return 0;
}

std::string_view FinishRules::VideoScene(int mode) {
    switch (static_cast<FinishVideoMode>(mode)) {
        case FinishVideoMode::SkinPercent: return "scn_video_skinpercent";
        case FinishVideoMode::Skin: return "scn_video_skin";
        default: return "scn_video_settle";
    }
}

FinishRules::SkinStep FinishRules::AddSkinProgress(int stored, int add) {
    const int target = std::max(0, stored) + add;
    SkinStep step;
    step.shown = target;
    // 60 + 20 gives 80, which is stored; 80 + 20 completes the card and is not stored.
    step.complete = target >= kSkinComplete;
    step.store = !step.complete;
    return step;
}

}  // namespace game
