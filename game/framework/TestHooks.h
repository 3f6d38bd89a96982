#pragma once
// The one reset hook for tests: puts the framework back to a fresh process.

namespace game {

// Destroys the profile, setting, daily, level and skin models (recreated on next
// use), clears every bus listener and every timer, and restarts the timer ids and the
// playing time at 0, forgets every window definition and instance record (the windows
// themselves belong to the UI root), the window classes' shared settings and the boost
// plates' shared effect flag and push-down. Does not touch the stored settings (tests
// clear them themselves).
void ResetFrameworkForTests();

}  // namespace game
