#pragma once
// The one wall clock game code may read (seconds since 1970-01-01 UTC). Real time by
// default; a headless run can start it at a given instant (--clock), after which it
// advances only with simulated time and explicit jumps, so runs are repeatable.
#include <cstdint>

namespace engine::WallClock {

// Current wall-clock time in seconds since 1970 (fractional).
double Now();

// Switches to simulated mode starting at `secondsSince1970`.
void SetSimulated(double secondsSince1970);
// Back to the system clock (tests use this to undo SetSimulated).
void SetReal();
bool IsSimulated();

// Simulated mode: the frame loop advances the clock by unscaled frame time.
void Advance(double seconds);

}  // namespace engine::WallClock
