// The timer table: firing and reload under ticks of different lengths, callbacks that
// change the table, failing callbacks, and every way of removing timers.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/framework/TimeManager.h"
#include "FrameworkTest.h"

namespace game::test {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Shared by all probes, so its order shows which callback ran before which, something the separate
// counters cannot tell. It outlives a single test, which is why SetUp clears it.
std::vector<std::string> fired;

struct Probe {
    std::string name;
    int count = 0;
    void Fire() {
        ++count;
        fired.push_back(name);
    }
    // Binds this probe's address and Fire. Two calls on one probe give equal callbacks, and the
    // removal tests rely on that when they pass a freshly built one.
    Callback Cb() { return Callback::Of(this, &Probe::Fire); }
};

class TimeManagerTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        fired.clear();
    }
    Probe a{"a"}, b{"b"}, c{"c"};
};

// Steps of 0.5 s are exact in binary, so two ticks make exactly one period and no rounding can
// shift a firing to the next tick. After the third firing the timer leaves the table, and its id
// finds nothing during ticks 7 and 8.
TEST_F(TimeManagerTest, RepeatedTimerFiresOnEveryFullPeriodThenIsGone) {
    const auto id = TimeManager::Add(1.0f, a.Cb(), 3);
    std::vector<int> firedOnTicks;
    for (int tick = 1; tick <= 8; ++tick) {
        const int before = a.count;
        TimeManager::Update(0.5f);
        if (a.count != before) firedOnTicks.push_back(tick);
    }
    EXPECT_EQ(firedOnTicks, (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(TimeManager::Find(id), nullptr);
    EXPECT_EQ(TimeManager::Count(), 0u);
}

// A tick fires a timer at most once, however many periods it spans. The 10 s tick leaves 9 s of
// surplus, which is dropped except that the timer is due again at once. The 0.02 s tick then fires
// it and the period is added to -0.02, leaving 0.98. After 0.97 there is 0.01 left, and the next
// 0.02 fires it again, leaving 0.99, more than the final 0.9 uses up.
TEST_F(TimeManagerTest, LongTickFiresOnceAndTheNextTickCatchesUpOnce) {
    TimeManager::Add(1.0f, a.Cb(), true);
    TimeManager::Update(10.0f);
    EXPECT_EQ(a.count, 1);
    TimeManager::Update(0.02f);  // curTime was clamped to 0
    EXPECT_EQ(a.count, 2);
    TimeManager::Update(0.97f);
    EXPECT_EQ(a.count, 2);
    TimeManager::Update(0.02f);  // 0.98 s after the catch-up
    EXPECT_EQ(a.count, 3);
    TimeManager::Update(0.9f);
    EXPECT_EQ(a.count, 3);
}

// A timer with no delay would already be due at a tick of length 0, so the count of 0 shows that
// such a tick runs no timers at all. The playing time is the plain sum of the ticks, 0.5 + 0.25.
TEST_F(TimeManagerTest, ZeroTickDoesNothing) {
    TimeManager::Add(0.0f, a.Cb(), 1);
    TimeManager::Update(0.0f);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(TimeManager::GetPlayingTime(), 0.0f);
    TimeManager::Update(0.5f);
    TimeManager::Update(0.25f);
    EXPECT_EQ(a.count, 1);
    EXPECT_FLOAT_EQ(TimeManager::GetPlayingTime(), 0.75f);
}

// The delays are deliberately out of order: firing by due time would give a, b, c. The order of
// adding decides instead, and the single b shows that the removed twin did not fire.
TEST_F(TimeManagerTest, TimersDueInOneTickFireInTableOrder) {
    TimeManager::Add(0.3f, c.Cb(), 1);
    TimeManager::Add(0.1f, a.Cb(), 1);
    const auto middle = TimeManager::Add(0.2f, b.Cb(), 1);
    TimeManager::Add(0.2f, b.Cb(), 1);
    TimeManager::Remove(middle);
    TimeManager::Update(1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"c", "a", "b"}));
}

// The type of the third argument picks the meaning: an int is a number of firings, while true is
// stored as 0, for endless, and false as 1. Passing 1 and passing true therefore give very
// different timers. Ids are handed out in sequence from 1, so the expected 1 and 4 need a table
// that starts fresh.
TEST_F(TimeManagerTest, AddOverloadsAndIds) {
    const auto first = TimeManager::Add(1.0f, a.Cb(), 3);
    const auto loop = TimeManager::Add(1.0f, a.Cb(), true);
    const auto once = TimeManager::Add(2.0f, a.Cb(), false, &b);
    const auto later = TimeManager::CallLater(a.Cb());
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(later, 4u);
    EXPECT_EQ(TimeManager::Find(first)->repeatCount, 3);
    EXPECT_EQ(TimeManager::Find(loop)->repeatCount, 0);
    EXPECT_EQ(TimeManager::Find(once)->repeatCount, 1);
    EXPECT_EQ(TimeManager::Find(once)->target, &b);
    // A new timer starts with its whole delay left and counts down.
    EXPECT_EQ(TimeManager::Find(once)->curTime, 2.0f);
    EXPECT_EQ(TimeManager::Find(later)->timerDelay, 0.001f);
    TimeManager::Remove(0);  // no timer 0: nothing
    EXPECT_EQ(TimeManager::Count(), 4u);
}

// One frame of 1/45 s, about 0.022 s, is far longer than the 0.001 s delay CallLater sets, so the
// first tick already fires it. The second tick shows that it does not repeat.
TEST_F(TimeManagerTest, CallLaterFiresOnceOnTheNextTick) {
    TimeManager::CallLater(a.Cb());
    TimeManager::Update(1.0f / 45);
    TimeManager::Update(1.0f / 45);
    EXPECT_EQ(a.count, 1);
}

// Callbacks that change the table while the tick runs them.
struct Scheduler {
    Probe* other;
    // Ids start at 1, so the default removes nothing until a test assigns a real id.
    std::uint32_t victim = 0;
    void AddOther() { TimeManager::CallLater(other->Cb()); }
    void RemoveVictim() { TimeManager::Remove(victim); }
    // Removes by an equal callback built on the spot, so the timer's id is not needed.
    void RemoveMyself() { TimeManager::Remove(Callback::Of(this, &Scheduler::RemoveMyself), true); }
};

// The 5 s tick would easily cover the new timer's 0.001 s delay, so a count of 0 proves that
// additions made during a tick stay out of it.
TEST_F(TimeManagerTest, TimerAddedByACallbackCountsFromTheNextTick) {
    Scheduler s{&a};
    TimeManager::Add(0.1f, Callback::Of(&s, &Scheduler::AddOther), 1);
    TimeManager::Update(5.0f);
    EXPECT_EQ(a.count, 0);  // not counted down by the tick that added it
    TimeManager::Update(0.01f);
    EXPECT_EQ(a.count, 1);
}

TEST_F(TimeManagerTest, CallbacksMayRemoveTimers) {
    Scheduler s{&a};
    TimeManager::Add(0.1f, Callback::Of(&s, &Scheduler::RemoveVictim), 1);
    // The victim's id is known only after this Add, but the remover reads it when it fires, so it
    // can be scheduled first. After the 0.2 s tick the victim still has 0.3 s left and is gone
    // before it falls due.
    s.victim = TimeManager::Add(0.5f, b.Cb(), true);
    TimeManager::Update(0.2f);
    TimeManager::Update(1.0f);
    EXPECT_EQ(b.count, 0);

    // A timer that removes itself must not make the loop skip the one behind it: c fires in both
    // ticks and is the only timer left.
    TimeManager::Add(0.1f, Callback::Of(&s, &Scheduler::RemoveMyself), true);
    TimeManager::Add(0.1f, c.Cb(), true);
    TimeManager::Update(0.1f);
    TimeManager::Update(0.1f);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(TimeManager::Count(), 1u);
}

// A tick first collects the timers that are due and then runs their callbacks. Removing a timer in
// between takes it out of the table but not out of the collected list, so b fires once more and
// then never again. Code that removes a timer from a callback has to allow for that last call.
TEST_F(TimeManagerTest, RemovedAfterCollectionStillFiresInThatTick) {
    Scheduler s{&a};
    TimeManager::Add(0.1f, Callback::Of(&s, &Scheduler::RemoveVictim), 1);
    s.victim = TimeManager::Add(0.1f, b.Cb(), true);  // due in the same tick, after the remover
    TimeManager::Update(0.1f);
    EXPECT_EQ(b.count, 1);
    TimeManager::Update(0.1f);
    EXPECT_EQ(b.count, 1);
}

struct Failing {
    int calls = 0;
    bool unknown = false;
    void Fire() {
        ++calls;
        // An int is not a std::exception, so only a catch-all handler stops it.
        if (unknown) throw 42;
        throw std::runtime_error("boom");
    }
};

// A callback that throws is dropped for good, along with all timers holding an equal callback,
// whatever their delay or target. Of four timers, a and c remain, and c still fires although it
// comes after the failing one.
TEST_F(TimeManagerTest, FailingCallbackIsUnscheduledWithItsTwinsAndTheTickGoesOn) {
    Failing f;
    const Callback bad = Callback::Of(&f, &Failing::Fire);
    TimeManager::Add(0.1f, bad, true);
    TimeManager::Add(0.1f, a.Cb(), true);
    TimeManager::Add(5.0f, bad, true, &b);  // not due, but the same callback
    TimeManager::Add(0.1f, c.Cb(), true);
    LogCapture log;
    TimeManager::Update(0.1f);
    EXPECT_EQ(f.calls, 1);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(TimeManager::Count(), 2u);
    // Must be fatal on failure, because the next line reads the last log entry.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_NE(log.entries().back().text.find("boom"), std::string::npos);

    // Two firings were asked for, but the first one throws and the timer goes. The log capture is
    // still the same one, so the count of 2 includes the earlier error. The third tick overall
    // brings a to 3.
    Failing g{0, true};
    TimeManager::Add(0.1f, Callback::Of(&g, &Failing::Fire), 2);
    TimeManager::Update(0.1f);
    TimeManager::Update(0.1f);
    EXPECT_EQ(g.calls, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(a.count, 3);
}

// The target is a tag, independent of the object the callback is bound to: b's timer carries &a
// and goes with it. The two remaining c timers, one tagged and one not, both fire.
TEST_F(TimeManagerTest, RemoveByTarget) {
    TimeManager::Add(1.0f, a.Cb(), true, &a);
    TimeManager::Add(1.0f, b.Cb(), true, &a);
    TimeManager::Add(1.0f, c.Cb(), true, &c);
    TimeManager::Add(1.0f, c.Cb(), true);
    TimeManager::Remove(nullptr);  // an empty target removes nothing, not the untagged timer
    EXPECT_EQ(TimeManager::Count(), 4u);
    TimeManager::Remove(&a);
    TimeManager::Update(1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"c", "c"}));
}

// Callbacks compare by object and method, so first, second and third all match. With false just
// one match goes, and with true the rest go, while b's timer is untouched.
TEST_F(TimeManagerTest, RemoveByCallbackOneOrAll) {
    const auto first = TimeManager::Add(1.0f, a.Cb(), true);
    const auto second = TimeManager::Add(1.0f, Callback::Of(&a, &Probe::Fire), true);  // equal callback
    const auto other = TimeManager::Add(1.0f, b.Cb(), true);
    const auto third = TimeManager::Add(1.0f, a.Cb(), true);
    TimeManager::Remove(a.Cb(), false);  // the last one in table order
    EXPECT_NE(TimeManager::Find(first), nullptr);
    EXPECT_NE(TimeManager::Find(second), nullptr);
    EXPECT_EQ(TimeManager::Find(third), nullptr);
    TimeManager::Remove(a.Cb(), true);
    EXPECT_EQ(TimeManager::Find(first), nullptr);
    EXPECT_EQ(TimeManager::Find(second), nullptr);
    EXPECT_NE(TimeManager::Find(other), nullptr);
    TimeManager::Remove(c.Cb(), true);  // none: nothing
    EXPECT_EQ(TimeManager::Count(), 1u);
}

// The two timers used ids 1 and 2. As clearing does not restart the numbering, an id kept from
// before cannot hit a timer added later.
TEST_F(TimeManagerTest, ClearInvokeRemovesEverything) {
    TimeManager::Add(1.0f, a.Cb(), true);
    TimeManager::CallLater(b.Cb(), &b);
    TimeManager::ClearInvoke();
    TimeManager::Update(2.0f);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(TimeManager::Count(), 0u);
    EXPECT_EQ(TimeManager::Add(1.0f, a.Cb(), 1), 3u);  // ids keep counting
}

}  // namespace
}  // namespace game::test
