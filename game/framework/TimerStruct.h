#pragma once
// One scheduled callback of the timer table (TimeManager).
#include <cstdint>

#include "game/framework/Callback.h"

namespace game {

struct TimerStruct {
    std::uint32_t timerId = 0;    // handed back by TimeManager::Add; unique while the game runs
    float timerDelay = 0.0f;      // period in seconds, also the first delay
    Callback callBack;            // what fires
    std::int32_t repeatCount = 0; // firings left; 0 or less repeats forever
    const void* target = nullptr; // owner tag for bulk removal, may be null
    float curTime = 0.0f;         // seconds left until the next firing
};

}  // namespace game
