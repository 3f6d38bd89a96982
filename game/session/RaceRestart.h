#pragma once
// The race window's restart button as the harness presses it: a click on GameMain/btnClose
// when the race window shows it; without a race window (a run of the race scene alone)
// what the button does: every element hears the reset, the same track is replayed with
// new wheels waiting for the start signal, and the camera's speed lines go out. Refused
// while the player's final acceleration runs.
#include <string>

namespace session {

// "" when the race was restarted; else why not.
std::string RestartRace();

}  // namespace session
