#pragma once
// Time: the clocks of the current Engine's frame loop, in seconds.
//   time            scaled time since start (inside FixedUpdate: fixedTime)
//   deltaTime       scaled time of this frame (inside FixedUpdate: fixedDeltaTime, as in Unity)
//   unscaledDeltaTime, unscaledTime
//   fixedDeltaTime  length of a physics step (0.02 by default)
//   fixedTime       physics time: fixed steps taken x fixedDeltaTime
//   timeScale       multiplies frame time; 0 pauses scaled time, physics, scaled tweens and
//                   WaitForSeconds
//   frameCount      frames begun so far (1 during the first frame)
//   realtimeSinceStartup  sum of unscaled frame times (the simulated clock in headless runs)
#include <cstdint>

namespace engine {

// The values behind Time, held by the Engine.
struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0.0;
    double timeScale = 1.0;
    double maximumDeltaTime = 1.0 / 3.0;  // longest frame time the clocks take in one frame
    double realtimeSinceStartup = 0.0;
    double fixedAccumulator = 0.0;        // scaled time not yet consumed by fixed steps
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static std::int64_t frameCount();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static bool inFixedTimeStep();
};

}  // namespace engine
