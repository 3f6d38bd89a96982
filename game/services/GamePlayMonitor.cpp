/*
 * Carries one race's figures from its start to its end event through static members shared by the
 * whole process. GameStart must come first, then EndPos, then CompleteGame, which reads the stored
 * time and not the clock.
 */
#include "game/services/GamePlayMonitor.h"

#include "engine/core/Time.h"
#include "game/services/GameAnalytics.h"

namespace game {

void GamePlayMonitor::GameStart(int level, int Highspeed, int Acceleration, int start_power) {
    _level = level;
    _highspeed = Highspeed;
    _acceleration = Acceleration;
    _start_power = start_power;
    _beginSec = engine::Time::time();
    _tipCnt = 0;
    _resetCnt = 0;
    _undoCnt = 0;
    GameAnalytics::inst().SendGameStartEvent(level, Highspeed, Acceleration, start_power);
}

// The cast cuts the fraction: a stop 12.9 seconds after the start is stored as 12.
void GamePlayMonitor::EndPos() { comTime = static_cast<std::int64_t>(engine::Time::time() - _beginSec); }

void GamePlayMonitor::CompleteGame(int rank, int coin, int Multiple, int intIsVideo, float) {
    GameAnalytics::inst().SendGameEndEvent(_level, _highspeed, _acceleration, comTime, rank, coin, Multiple,
                                           intIsVideo);
}

void GamePlayMonitor::Reset() {
    _beginSec = 0.0f;
    _tipCnt = _resetCnt = _undoCnt = 0;
    _level = _highspeed = _acceleration = _start_power = 0;
    comTime = 0;
}

}  // namespace game
