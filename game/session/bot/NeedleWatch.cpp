#include "game/session/bot/NeedleWatch.h"

#include "game/hud/StartGauge.h"

namespace bot {

bool NeedleWatch::See(float rotation) {
    const bool first = !seen_;
    const float pace = first ? 0.0f : rotation - last_;
    seen_ = true;
    last_ = rotation;
    // The first sight gives no pace: wait a frame rather than guess where the needle goes.
    if (first) return false;
    const float aim = game::kPerfectFrom + kSpare;
    return rotation >= aim && rotation + pace >= aim;
}

}  // namespace bot
