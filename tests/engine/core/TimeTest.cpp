// Frame clocks and the fixed-step loop.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "tests/engine/core/Recorder.h"

namespace engine::test {
namespace {

using TimeTest = EngineTest;

// Runs frames of known length and checks how each one is split into scaled time, unscaled time and
// whole fixed steps. StepCounter is a component that notes what the static Time clocks read inside
// FixedUpdate, so a test can compare that with what they read once the frame is over. Time scale
// and fixed step are set through static calls and act on the frames that follow, so they must be
// set before Frame is called.
class StepCounter : public Behaviour {
public:
    int fixedSteps = 0;
    // Starts at a value the clocks do not produce here, so a FixedUpdate that did not run fails
    // the comparison.
    float deltaInFixed = -1.0f;
    float timeInFixed = -1.0f;
    void FixedUpdate() override {
        ++fixedSteps;
        deltaInFixed = Time::deltaTime();
        timeInFixed = Time::time();
    }
};

struct StepCase {
    double frameDt;
    int frames;
    float timeScale;
    int expectedSteps;
};

class FixedStepCount : public EngineTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepCount, ConsumesScaledTimeInWholeSteps) {
    const StepCase& c = GetParam();
    auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
    Time::SetTimeScale(c.timeScale);
    // Many short frames rather than one long one, so time left over from a frame must carry to the
    // next: 1/60 s is below the 0.02 s step, so the first such frame takes no step and the second,
    // at 0.033 s, takes one.
    for (int i = 0; i < c.frames; ++i) engine.Frame(c.frameDt);
    EXPECT_EQ(counter->fixedSteps, c.expectedSteps);
    // Relies on the fixed step still being 0.02 s; the case sets only the time scale.
    EXPECT_NEAR(Time::fixedTime(), c.expectedSteps * 0.02, 1e-5);
    // The fixed clock may lag the scaled clock by part of a step but must not overtake it.
    EXPECT_LE(Time::fixedTime(), Time::time() + 1e-6);
}

// Expected steps are the scaled total divided by 0.02: ten frames of 0.05 make 0.5 s, so 25 steps.
// The three 1 s frames count as 1/3 s each, 1 s in all, so 50 steps and not 150.
INSTANTIATE_TEST_SUITE_P(Frames, FixedStepCount,
                         ::testing::Values(StepCase{0.02, 50, 1.0f, 50},         // one step a frame
                                           StepCase{1.0 / 45.0, 45, 1.0f, 50},   // the headless frame: 1 s
                                           StepCase{1.0 / 60.0, 60, 1.0f, 50},   // some frames take none
                                           StepCase{0.05, 10, 1.0f, 25},         // two or three a frame
                                           StepCase{0.02, 50, 0.5f, 25},         // slow motion
                                           StepCase{0.02, 50, 2.0f, 100},        // fast forward
                                           StepCase{0.02, 50, 0.0f, 0},          // paused: no physics
                                           StepCase{1.0, 3, 1.0f, 50}));         // long frames clamp to 1/3 s

TEST_F(TimeTest, ClocksAdvanceWithFrames) {
    Time::SetTimeScale(0.5f);
    engine.Frame(0.1);
    engine.Frame(0.1);
    EXPECT_EQ(Time::frameCount(), 2);
    // Each frame adds 0.1 * 0.5 = 0.05 s of scaled time, while the unscaled clocks below take the
    // full 0.1.
    EXPECT_NEAR(Time::time(), 0.1, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.2, 1e-6);
    Time::SetTimeScale(0.0f);
    engine.Frame(0.1);
    EXPECT_NEAR(Time::time(), 0.1, 1e-6);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.3, 1e-6);
}

TEST_F(TimeTest, DeltaTimeInsideFixedUpdateIsTheFixedStep) {
    auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
    // Holds two steps of 0.02 s with 0.01 s left over. StepCounter overwrites its fields on each
    // step, so the second one is what remains.
    engine.Frame(0.05);
    EXPECT_FLOAT_EQ(counter->deltaInFixed, 0.02f);
    EXPECT_NEAR(counter->timeInFixed, 0.04, 1e-6);  // fixedTime of the second step
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);       // outside the step again
    Time::SetFixedDeltaTime(0.01f);
    engine.Frame(0.05);
    EXPECT_FLOAT_EQ(counter->deltaInFixed, 0.01f);
}

TEST_F(TimeTest, SimulatedWallClockAdvancesWithUnscaledFrameTime) {
    WallClock::SetSimulated(1000.0);
    Time::SetTimeScale(0.0f);
    engine.Frame(0.5);
    engine.Frame(0.25);
    // The 0.5 s frame counts in full, neither stopped by scale 0 nor cut to 1/3 s.
    EXPECT_DOUBLE_EQ(WallClock::Now(), 1000.75);
    // The simulated clock is static state, so it is undone here for the tests that run later. The
    // expectation above is non-fatal, so this line runs even when it fails.
    WallClock::SetReal();
}

TEST_F(TimeTest, TimeScaleCannotBeNegative) {
    LogCapture log;
    Time::SetTimeScale(-1.0f);
    // The refused value leaves the earlier scale in place rather than being clamped to 0.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(log.Count(LogLevel::Assert), 1u);
}

}  // namespace
}  // namespace engine::test
