#include "game/session/bot/NeedleWatch.h"

namespace bot {

int NeedleGrade(float rotation) {
    if (rotation < kSlowNeedleBelow) return 2;
    if (rotation < kPerfectNeedleFrom) return 1;
    return 0;
}

bool NeedleWatch::See(float rotation) {
    const bool first = !seen_;
    const float pace = first ? 0.0f : rotation - last_;
    seen_ = true;
    last_ = rotation;
    // The first sight gives no pace: wait a frame rather than guess where the needle goes.
    if (first) return false;
    const float aim = kPerfectNeedleFrom + kSpare;
    return rotation >= aim && rotation + pace >= aim;
}

}  // namespace bot
