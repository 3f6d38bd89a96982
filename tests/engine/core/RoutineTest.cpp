// Timed routines: when they resume, how they stop, and that their frames are freed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "tests/engine/core/Recorder.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

// Coroutines that count or log their own steps are started on a behaviour, and the engine is then
// run frame by frame to check in which frame those steps land. StartCoroutine runs a routine up to
// its first wait straight away; later steps run inside engine frames, until the routine ends, is
// stopped or loses its object. The routines write through pointers to test locals or to members of
// the fixture or behaviour, so those must stay alive for as long as frames are run.
class Runner : public Behaviour {};

// The routines take their state as parameters (no captures).
Routine Steps(std::vector<std::string>* log, float seconds) {
    log->push_back("begin@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds(seconds);
    log->push_back("after wait@" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    log->push_back("next frame@" + std::to_string(Time::frameCount()));
}

// The count goes up before the wait, so it equals one for the start plus one for each frame that
// resumed it. The loop has no way out; the routine ends only by being stopped or destroyed.
Routine FramesForever(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame();
    }
}

Routine UntilFlag(const bool* flag, int* done) {
    // The lambda copies the pointer, not the flag, so a test can change its own bool after the
    // start and the next check sees it.
    co_await WaitUntil([flag] { return *flag; });
    ++*done;
}

Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner@" + std::to_string(Time::frameCount()));
    co_await NextFrame();
    log->push_back("inner done@" + std::to_string(Time::frameCount()));
}

Routine Outer(std::vector<std::string>* log) {
    // The outer routine stays suspended while the inner one waits, then goes on in the same frame
    // in which the inner one ends.
    co_await Inner(log);
    log->push_back("outer done@" + std::to_string(Time::frameCount()));
}

// Owns a resource so that a frame that is never freed shows up as a leak.
Routine HoldsMemory(int* count) {
    auto held = std::make_unique<std::vector<int>>(1000, 7);
    for (;;) {
        ++*count;
        co_await WaitForSeconds(1.0f);
    }
}

class RoutineTest : public EngineTest {
protected:
    // The base class is built first, so the engine exists when this initialiser creates the
    // object. On teardown the log is destroyed before the base class, so a routine still suspended
    // by then may be destroyed but must not be resumed.
    Runner* runner = GameObject::Create("Runner")->AddComponent<Runner>();
    std::vector<std::string> log;
};

TEST_F(RoutineTest, WaitForSecondsThenNextFrame) {
    engine.Frame(kStep);  // frame 1
    runner->StartCoroutine(Steps(&log, 0.1f));
    EXPECT_THAT(log, ElementsAre("begin@1"));  // runs at once up to the first wait
    // Started at 0.02, the wait of 0.1 s is over at 0.12, the time of frame 6; the last entry then
    // needs one more frame.
    Frames(6);                                // time 0.02 .. 0.14
    EXPECT_THAT(log, ElementsAre("begin@1", "after wait@6", "next frame@7"));
}

TEST_F(RoutineTest, WaitForSecondsIsScaledTime) {
    runner->StartCoroutine(Steps(&log, 0.1f));
    Time::SetTimeScale(0.0f);
    Frames(20);
    EXPECT_EQ(log.size(), 1u);
    Time::SetTimeScale(2.0f);
    // No time passed at scale 0, so the whole 0.1 s is still to come: 0.04, 0.08, then 0.12 in the
    // third frame. The last entry would need a fourth, hence 2 and not 3.
    Frames(3);  // 0.04 s of scaled time per frame
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, NextFrameResumesInTheNextFramesRoutinePhase) {
    int count = 0;
    engine.Frame(kStep);
    runner->StartCoroutine(FramesForever(&count));
    EXPECT_EQ(count, 1);
    engine.Frame(kStep);
    EXPECT_EQ(count, 2);  // once per frame at most
    engine.Frame(kStep);
    EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, StartedDuringUpdateWaitsForTheNextFrame) {
    auto* starter = GameObject::Create("Starter")->AddComponent<Recorder>();
    int count = 0;
    starter->hooks["Update"] = [&count](Recorder& self) {
        self.StartCoroutine(FramesForever(&count));
        // Without this the second frame would start another routine on the same counter and give 3
        // instead of 2.
        self.hooks.erase("Update");
    };
    engine.Frame(kStep);
    EXPECT_EQ(count, 1);  // the first run only, not a resume in the same frame
    engine.Frame(kStep);
    EXPECT_EQ(count, 2);
}

TEST_F(RoutineTest, WaitUntilIsTestedEachFrame) {
    bool flag = false;
    int done = 0;
    runner->StartCoroutine(UntilFlag(&flag, &done));
    Frames(3);
    EXPECT_EQ(done, 0);
    flag = true;
    Frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(RoutineTest, SubRoutineRunsToItsEndFirst) {
    engine.Frame(kStep);
    RoutineHandle h = runner->StartCoroutine(Outer(&log));
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_THAT(log, ElementsAre("inner@1", "inner done@2", "outer done@2"));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StopOneOrAll) {
    int a = 0;
    int b = 0;
    RoutineHandle ha = runner->StartCoroutine(FramesForever(&a));
    runner->StartCoroutine(FramesForever(&b));
    Frames(1);
    runner->StopCoroutine(ha);
    EXPECT_FALSE(ha.IsRunning());
    Frames(2);
    // One from the start and one from the frame before the stop; b also gets the two frames after
    // it, so 1 + 1 + 2 = 4.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    runner->StopAllCoroutines();
    Frames(2);
    EXPECT_EQ(b, 4);
    runner->StopCoroutine(ha);  // stopping a dead routine is harmless
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StopOnDestroyAndOnDeactivation) {
    int count = 0;
    RoutineHandle h = runner->StartCoroutine(HoldsMemory(&count));
    // Sixty frames of 0.02 s make 1.2 s, so the 1 s wait ends once and the count is 2. The 100
    // frames after the destroy add 2 s, enough for a live routine to count again.
    Frames(60);
    EXPECT_EQ(count, 2);
    Object::Destroy(&runner->gameObject());
    Frames(100);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(h.IsRunning());

    auto* other = GameObject::Create("Other")->AddComponent<Runner>();
    int frames = 0;
    RoutineHandle h2 = other->StartCoroutine(FramesForever(&frames));
    other->SetEnabled(false);  // disabling alone keeps it running
    Frames(1);
    EXPECT_EQ(frames, 2);
    other->gameObject().SetActive(false);
    // Deactivation stops the routine within the call; no frame is needed before the handle reports
    // it.
    EXPECT_FALSE(h2.IsRunning());
    Frames(2);
    EXPECT_EQ(frames, 2);
    // An inactive object refuses new routines.
    LogCapture capture;
    EXPECT_FALSE(other->StartCoroutine(FramesForever(&frames)));
    EXPECT_EQ(capture.Count(LogLevel::Warn), 1u);
}

// The handle comes in by pointer because it is assigned only after StartCoroutine returns, when
// the first part of this body has already run. That is why it is read after the first NextFrame
// and not before.
Routine StopsItself(Runner* self, RoutineHandle* mine, int* count) {
    ++*count;
    co_await NextFrame();
    self->StopCoroutine(*mine);  // takes effect when it next suspends
    ++*count;
    co_await NextFrame();
    ++*count;
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    RoutineHandle mine;
    int count = 0;
    mine = runner->StartCoroutine(StopsItself(runner, &mine, &count));
    Frames(3);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(mine.IsRunning());
}

Routine DestroysOwnObject(Runner* self, int* count) {
    ++*count;
    co_await NextFrame();
    Object::Destroy(&self->gameObject());
    // The routine belongs to the object just destroyed, so this wait is not resumed and the count
    // stays at 1.
    co_await NextFrame();
    ++*count;
}

TEST_F(RoutineTest, ARoutineCanDestroyItsOwnObject) {
    int count = 0;
    runner->StartCoroutine(DestroysOwnObject(runner, &count));
    Frames(3);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
}

// Game code writes routines as member functions; parameters live in the routine's frame.
class Loader : public Behaviour {
public:
    std::vector<std::string> steps;
    // The scene name is taken by value because a reference would dangle once the caller's string
    // goes out of scope, as it does in the test below. The steps are reached through the behaviour
    // itself, which must outlive the routine.
    Routine Load(std::string scene, int frames) {
        for (int i = 0; i < frames; ++i) {
            steps.push_back(scene + " " + std::to_string(i));
            co_await NextFrame();
        }
        steps.push_back(scene + " done");
    }
};

TEST_F(RoutineTest, MemberRoutinesKeepTheirParameters) {
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    {
        std::string name = "Demo0";
        loader->StartCoroutine(loader->Load(name, 2));
        name = "changed";
    }
    Frames(3);
    EXPECT_THAT(loader->steps, ElementsAre("Demo0 0", "Demo0 1", "Demo0 done"));
}

// Both routines are left at their first wait with no frame run. One owns heap memory and the other
// holds a nested routine, so the inner frame has to be freed along with the outer.
TEST_F(RoutineTest, TeardownFreesSuspendedRoutines) {
    int count = 0;
    runner->StartCoroutine(HoldsMemory(&count));
    runner->StartCoroutine(Outer(&log));
    // The fixture's Engine goes with them; LeakSanitizer reports a frame left behind.
}

}  // namespace
}  // namespace engine::test
