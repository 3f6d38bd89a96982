#pragma once
// NextTick: work put off to the next tick of the timer table (the next frame), run in the
// order it was asked for. Start-up spreads its loading over frames with it, so the preload
// window is on screen while the heavier packages are read.
#include <functional>

namespace game::NextTick {

// Runs `work` on the next TimeManager tick, after the work queued before it.
void Run(std::function<void()> work);
// Work queued and not run yet.
bool Pending();
// Drops the queued work (the process-wide reset; the timer table is emptied with it).
void Reset();

}  // namespace game::NextTick
