#pragma once
// Seconds since this process was started by the system (before the program and its libraries
// were loaded), for the start-up lines of window runs. Real time, never used by game logic.
namespace app {

// Seconds from process start to now; on systems that do not say when a process started,
// from the first call of this function (made early in main) instead.
double SecondsSinceProcessStart();

}  // namespace app
