#pragma once
// The game's process-wide state (models, bus, timers, window records, class-wide
// settings) and the one way to put it back as a fresh process has it.

namespace game {

// Destroys the profile, setting, daily, level and skin models (recreated on next
// use), clears every bus listener and every timer, and restarts the timer ids and the
// playing time at 0, drops the sound service (and its holder object),
// forgets every window definition and instance record (the windows
// themselves belong to the UI root), the window classes' shared settings and the boost
// plates' shared effect flag and push-down, the SDK layer (its worker stopped, its
// subscribers and dispatcher forgotten) and its start-up. Run before a session starts a game in a
// process that already ran one (tests, tools racing many games). Does not touch the
// stored settings.
void ResetGameState();

}  // namespace game
