#pragma once
// The start gauge's verdict: the start grade a needle angle gives when the player taps.
// Grade 0 is the perfect start (needle far right), 1 a good one, 2 the slow one (far left).
namespace game {

// Needle angles (degrees) where the grades change: below kSlowBelow the start is slow,
// from kPerfectFrom on it is perfect.
inline constexpr float kSlowBelow = -30.0f;
inline constexpr float kPerfectFrom = 40.0f;
inline constexpr int kPerfectGrade = 0;

// The grade of a tap with the needle at `degrees`.
constexpr int StartGrade(float degrees) {
    if (degrees < kSlowBelow) return 2;
    if (degrees < kPerfectFrom) return 1;
    return kPerfectGrade;
}

}  // namespace game
