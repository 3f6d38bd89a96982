// Tweens: timing of updates, easing, loops, kill, pause, targets, and callbacks that
// create or kill tweens while tweens are being advanced.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Ease.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Tweens.h"
#include "tests/engine/core/Recorder.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

using TweenTest = EngineTest;

// A step is 0.02 s, so a linear tween of 0.1 s gives five values, 0.2 apart. Completion and the
// end of IsActive come in the same frame as the last value, 1.0.
TEST_F(TweenTest, FirstUpdateComesTheFrameAfterCreation) {
    std::vector<float> values;
    bool completed = false;
    Tweener<float> t = Tweens::To(0.0f, 1.0f, 0.1f)
                           .SetEase(Ease::Linear)
                           .OnUpdate([&values](float v) { values.push_back(v); })
                           .OnComplete([&completed] { completed = true; });
    EXPECT_TRUE(t.IsActive());
    engine.Frame(kStep);  // frame of creation (tweens made outside a frame count from the next one)
    EXPECT_THAT(values, ElementsAre(FloatNear(0.2f, 1e-5f)));
    Frames(4);
    EXPECT_THAT(values, Pointwise(FloatNear(1e-5f), std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t.IsActive());
    t.Kill();  // harmless on a finished tween
}

// The tween is made inside the first frame's Update and must not be advanced by that frame. The
// second frame gives 0.02 / 1.0 = 0.02.
TEST_F(TweenTest, CreatedDuringAFrameStartsOnTheNext) {
    auto* r = Make("A");
    std::vector<float> values;
    r->hooks["Update"] = [&values](Recorder& self) {
        Tweens::To(0.0f, 1.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&values](float v) { values.push_back(v); });
        // The hook removes itself so that the second frame does not create another tween. This
        // comes last, when the captures are no longer needed.
        self.hooks.erase("Update");
    };
    engine.Frame(kStep);
    EXPECT_TRUE(values.empty());
    engine.Frame(kStep);
    EXPECT_THAT(values, ElementsAre(FloatNear(0.02f, 1e-5f)));
}

struct EaseCase {
    Ease ease;
    float quarter;
    float half;
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

// The two ends are held to a tighter tolerance than the midpoints, since a tween has to start and
// finish on its given values.
TEST_P(EaseCurve, EndsAtZeroAndOneWithKnownMidpoints) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, 0.0f), 0.0f, 1e-6f) << EaseName(c.ease);
    EXPECT_NEAR(Evaluate(c.ease, 1.0f), 1.0f, 1e-6f) << EaseName(c.ease);
    EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.quarter, 1e-4f) << EaseName(c.ease);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-4f) << EaseName(c.ease);
}

// Worked values at a quarter: InQuad is 0.25² = 0.0625, OutQuad is 1 - 0.75² = 0.4375 and
// InOutQuad is 2 × 0.25² = 0.125. InBack is t²((s + 1)t - s), which at a half is 0.25 × (1.35079 -
// 1.70158) = -0.0876975. OutBack mirrors it as 1 - InBack(1 - t), hence 1.0876975. The in-out
// curves pass through 0.5 at the middle.
INSTANTIATE_TEST_SUITE_P(Curves, EaseCurve,
                         ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.5f},
                                           EaseCase{Ease::InQuad, 0.0625f, 0.25f},
                                           EaseCase{Ease::OutQuad, 0.4375f, 0.75f},
                                           EaseCase{Ease::InOutQuad, 0.125f, 0.5f},
                                           EaseCase{Ease::InQuart, 0.00390625f, 0.0625f},
                                           EaseCase{Ease::OutQuart, 0.68359375f, 0.9375f},
                                           EaseCase{Ease::InOutQuart, 0.03125f, 0.5f},
                                           // Back: s = 1.70158; in-out uses s * 1.525
                                           EaseCase{Ease::InBack, -0.0641365f, -0.0876975f},
                                           EaseCase{Ease::OutBack, 0.8174056f, 1.0876975f},
                                           EaseCase{Ease::InOutBack, -0.0996818f, 0.5f}));

// One step is half of 0.04 s, where OutQuad gives 1 - 0.5² = 0.75, so 7.5 of 10. A linear default
// would give 5.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    float last = -1.0f;
    Tweens::To(0.0f, 10.0f, 0.04f).OnUpdate([&last](float v) { last = v; });
    engine.Frame(kStep);
    EXPECT_NEAR(last, 7.5f, 1e-4f);
}

TEST_F(TweenTest, VectorsAndColours) {
    glm::vec3 v3{};
    glm::vec4 colour{};
    glm::vec2 v2{};
    Tweens::To(glm::vec3(0, 0, 0), glm::vec3(2, 4, 6), 0.04f).SetEase(Ease::Linear).OnUpdate([&](glm::vec3 v) { v3 = v; });
    Tweens::To(glm::vec4(1, 1, 1, 1), glm::vec4(0, 0, 0, 0), 0.04f).SetEase(Ease::Linear).OnUpdate([&](glm::vec4 v) {
        colour = v;
    });
    Tweens::To(glm::vec2(0, 0), glm::vec2(1, -1), 0.04f).SetEase(Ease::Linear).OnUpdate([&](glm::vec2 v) { v2 = v; });
    // One step is half of each duration, so the components should stand midway: 4 gives 2, alpha
    // from 1 to 0 gives 0.5, and -1 gives -0.5.
    engine.Frame(kStep);
    EXPECT_NEAR(v3.y, 2.0f, 1e-5f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-5f);
    EXPECT_NEAR(v2.y, -0.5f, 1e-5f);
}

// Each loop is two steps long, so two loops make four updates. On the loop boundary Restart
// already reports the start of the next loop, 0.0, while Yoyo reports its turning point, 1.0. The
// last update is the true end: 1.0 for Restart, 0.0 for Yoyo. OnComplete belongs to the whole run
// and not to a loop, and the two extra frames show that nothing follows it.
TEST_F(TweenTest, LoopsRestartAndYoyo) {
    std::vector<float> restart;
    std::vector<float> yoyo;
    int restartCompletes = 0;
    Tweens::To(0.0f, 1.0f, 0.04f)
        .SetEase(Ease::Linear)
        .SetLoops(2)
        .OnUpdate([&](float v) { restart.push_back(v); })
        .OnComplete([&] { ++restartCompletes; });
    Tweens::To(0.0f, 1.0f, 0.04f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnUpdate([&](float v) {
        yoyo.push_back(v);
    });
    Frames(6);
    EXPECT_THAT(restart, Pointwise(FloatNear(1e-4f), std::vector<float>{0.5f, 0.0f, 0.5f, 1.0f}));
    EXPECT_THAT(yoyo, Pointwise(FloatNear(1e-4f), std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(restartCompletes, 1);
}

TEST_F(TweenTest, InfiniteLoopsRunUntilKilled) {
    int updates = 0;
    // A loop count of -1 never completes. Fifty frames are 1 s, or 25 passes of 0.04 s, with one
    // update per frame even on the loop boundaries.
    Tween t = Tweens::To(0.0f, 1.0f, 0.04f).SetLoops(-1).OnUpdate([&](float) { ++updates; });
    Frames(50);
    EXPECT_EQ(updates, 50);
    EXPECT_TRUE(t.IsActive());
    t.Kill();
    Frames(2);
    EXPECT_EQ(updates, 50);
}

// A plain Kill leaves the value where it was and skips OnComplete. Kill(true) delivers the end
// value and calls OnComplete at once, without waiting for a frame.
TEST_F(TweenTest, KillWithAndWithoutCompletion) {
    float a = -1.0f;
    float b = -1.0f;
    int aDone = 0;
    int bDone = 0;
    Tween ta = Tweens::To(0.0f, 5.0f, 1.0f).OnUpdate([&](float v) { a = v; }).OnComplete([&] { ++aDone; });
    Tween tb = Tweens::To(0.0f, 5.0f, 1.0f).OnUpdate([&](float v) { b = v; }).OnComplete([&] { ++bDone; });
    Frames(2);
    ta.Kill();
    tb.Kill(true);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(aDone, 0);
    EXPECT_LT(a, 5.0f);
    EXPECT_EQ(bDone, 1);
    // Compared exactly, because the jump has to deliver the end value itself and not something
    // close to it.
    EXPECT_EQ(b, 5.0f);  // jumped to the end
    tb.Kill(true);        // dead handles are harmless
    Frames(2);
    EXPECT_EQ(bDone, 1);
}

// A paused tween is still active but not playing, and the paused time is not made up later. After
// Play one step leads from 0.2 to 0.4; counting the three paused frames would have brought it to
// 1.0.
TEST_F(TweenTest, PauseHoldsTheValue) {
    float v = 0.0f;
    Tween t = Tweens::To(0.0f, 1.0f, 0.1f).SetEase(Ease::Linear).OnUpdate([&](float x) { v = x; });
    Frames(1);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Frames(3);
    EXPECT_NEAR(v, 0.2f, 1e-5f);
    t.Play();
    Frames(1);
    EXPECT_NEAR(v, 0.4f, 1e-5f);
}

// Two steps of real time are 0.04 of 0.1 s, so the unscaled tween reaches 0.4 while the scaled one
// gains no time.
TEST_F(TweenTest, TimeScaleZeroPausesScaledTweensOnly) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    Tweens::To(0.0f, 1.0f, 0.1f).SetEase(Ease::Linear).OnUpdate([&](float x) { scaled = x; });
    Tweens::To(0.0f, 1.0f, 0.1f).SetEase(Ease::Linear).SetUnscaled().OnUpdate([&](float x) { unscaled = x; });
    Time::SetTimeScale(0.0f);
    Frames(2);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.4f, 1e-5f);
}

// The frame in which the delay runs out passes its remainder on to the tween, so no time is lost:
// 0.01 / 0.04 = 0.25, then 0.03 / 0.04 = 0.75. The first frame is all delay and makes no update,
// hence two values from three frames.
TEST_F(TweenTest, DelayComesFirst) {
    std::vector<float> values;
    Tweens::To(0.0f, 1.0f, 0.04f).SetEase(Ease::Linear).SetDelay(0.03f).OnUpdate([&](float v) { values.push_back(v); });
    Frames(3);  // 0.02 of delay, then 0.01 + 0.01 into the tween, then 0.03
    EXPECT_THAT(values, Pointwise(FloatNear(1e-4f), std::vector<float>{0.25f, 0.75f}));
}

TEST_F(TweenTest, TweensOfADestroyedTargetDie) {
    auto* r = Make("Target");
    int updates = 0;
    Tween bound = Tweens::To(0.0f, 1.0f, 10.0f).SetTarget(r->gameObject()).OnUpdate([&](float) { ++updates; });
    Tween other = Tweens::To(0.0f, 1.0f, 10.0f).SetTarget(r->gameObject());
    Frames(1);
    // Returns how many tweens were killed, here both that share the target.
    EXPECT_EQ(Tweens::Kill(r->gameObject()), 2);
    EXPECT_FALSE(other.IsActive());

    // The handle is reused for a new tween, as the old one is dead. The target is destroyed before
    // this one is advanced, so updates keeps the single count from the first part.
    bound = Tweens::To(0.0f, 1.0f, 10.0f).SetTarget(r->gameObject()).OnUpdate([&](float) { ++updates; });
    Object::Destroy(&r->gameObject());
    Frames(3);
    EXPECT_FALSE(bound.IsActive());
    EXPECT_EQ(updates, 1);
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweens) {
    // A chain: each completion starts the next tween; one tween kills itself mid-update;
    // another kills a tween that has not been advanced yet this frame.
    std::vector<int> finished;
    // The function captures itself by reference and must outlive the tweens it starts, while n is
    // copied because the completion runs after the call has returned. The chain ends at 3, leaving
    // 0, 1 and 2. Each link lasts one step, so five frames are enough.
    std::function<void(int)> chain = [&](int n) {
        if (n == 3) return;
        Tweens::To(0.0f, 1.0f, 0.02f).OnComplete([&, n] {
            finished.push_back(n);
            chain(n + 1);
        });
    };
    chain(0);

    // Declared empty first so that its own callback can refer to it; the handle is filled in
    // before any frame runs.
    Tween self;
    int selfUpdates = 0;
    self = Tweens::To(0.0f, 1.0f, 1.0f).OnUpdate([&](float) {
        ++selfUpdates;
        self.Kill();
    });
    Tween victim;
    int victimUpdates = 0;
    // Made before the victim and so advanced before it: the victim dies in the first frame without
    // an update. In later frames the same Kill meets a dead handle.
    Tweens::To(0.0f, 1.0f, 1.0f).OnUpdate([&](float) { victim.Kill(); });
    victim = Tweens::To(0.0f, 1.0f, 1.0f).OnUpdate([&](float) { ++victimUpdates; });

    // These all finish in their first frame, the one in which the first link of the chain
    // completes and creates its successor.
    for (int i = 0; i < 200; ++i) Tweens::To(0.0f, 1.0f, 0.02f);  // more slots to recycle
    Frames(5);
    EXPECT_THAT(finished, ElementsAre(0, 1, 2));
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_EQ(victimUpdates, 0);
}

// A handle must match the generation as well as the slot. By slot alone, t would seem alive again
// as soon as fresh took its place, and killing t would kill fresh.
TEST_F(TweenTest, HandlesOfAnOldEngineAreDead) {
    Tween t = Tweens::To(0.0f, 1.0f, 1.0f);
    engine.Reset();
    EXPECT_FALSE(t.IsActive());
    Tween fresh = Tweens::To(0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(t.IsActive());  // same slot, newer generation
}

}  // namespace
}  // namespace engine::test
