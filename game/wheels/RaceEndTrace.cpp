// The "race_end" trace entry written when the player's wheel comes to rest: what QA, the
// bots and the determinism checks read about a finished race.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/framework/CharModel.h"
#include "game/race/GameControl.h"
#include "game/wheels/WheelControl.h"

namespace game {

void WheelControl::WriteRaceEndTrace(int slot, int coins) const {
    if (!engine::Trace::Wants("race_end")) return;
    const GameControl* gc = GameControl::inst();
    engine::TraceFields fields;
    fields["level"] = gc ? gc->_levelNumber : 0;
    fields["asset"] = CharModel::inst().GetAssetLevel();
    int rank = 0;
    if (gc) {
        for (std::size_t i = 0; i < gc->_lstAllGamePlayer.size(); ++i) {
            if (gc->_lstAllGamePlayer[i] == this) rank = static_cast<int>(i);
        }
    }
    fields["rank"] = rank;
    fields["slot"] = slot;
    fields["coins"] = coins;
    const double seconds = engine::Time::timeAsDouble() - (gc ? gc->raceStartTime : 0.0f);
    fields["time"] = std::round(seconds * 100.0) / 100.0;
    fields["pickups"] = engine::TraceFields::array({gc ? gc->aerateGet : 0, gc ? gc->aerateNum : 0});
    engine::TraceFields racers = engine::TraceFields::array();
    if (gc) {
        for (const WheelControl* wheel : gc->_lstAllGamePlayer) racers.push_back(wheel ? wheel->names : std::string());
    }
    fields["names"] = std::move(racers);
    engine::Trace::Emit("race_end", fields);
}

}  // namespace game
