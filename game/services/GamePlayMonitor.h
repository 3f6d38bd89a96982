#pragma once
// GamePlayMonitor: the figures of the race in progress (level, upgrade levels, start grade,
// start time, time to the player's stop) kept between the race start and the finish
// window, so that the end-of-race event can report them.
#include <cstdint>

namespace game {

class GamePlayMonitor {
public:
    // Stores the race's figures, starts its clock and sends "game_start".
    static void GameStart(int level, int Highspeed, int Acceleration, int start_power);
    // The player's wheel stopped: comTime = whole seconds since GameStart.
    static void EndPos();
    // Sends "game_end" with the stored figures and these; the delay is not reported.
    static void CompleteGame(int rank, int coin, int Multiple, int intIsVideo, float finishWindowDelayShowTime);
    static void UseTipOnce() { ++_tipCnt; }
    // Back to the values of a fresh process (tests, the process-wide reset).
    static void Reset();

    static inline float _beginSec = 0.0f;
    static inline int _tipCnt = 0;
    static inline int _resetCnt = 0;
    static inline int _undoCnt = 0;
    static inline int _level = 0;
    static inline int _highspeed = 0;
    static inline int _acceleration = 0;
    static inline int _start_power = 0;
    static inline std::int64_t comTime = 0;
};

}  // namespace game
