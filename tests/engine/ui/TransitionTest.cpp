// Transitions against simulated time: keyframes with eases, hooks at labels, values
// replaced through SetValue, repeat counts, delay, pause, stop with and without
// completing, and hooks that stop or dispose.
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

class TransitionTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        main = MainOnRoot();
        t0 = main->GetTransition("t0");
        move = main->GetTransition("move");
        needle = main->GetChild("needle");
        bar = main->GetChild("bar");
    }
    // Advances the root by `seconds` in frames of 1/45 s.
    static void Run(float seconds) {
        const float dt = 1.f / 45.f;
        for (float t = 0; t < seconds - 1e-4f; t += dt) GRoot::inst().Update(dt);
    }
    GComponent* main = nullptr;
    Transition* t0 = nullptr;
    Transition* move = nullptr;
    GObject* needle = nullptr;
    GObject* bar = nullptr;
};

TEST_F(TransitionTest, KeysInterpolateWithTheirEase) {
    move->Play();
    EXPECT_TRUE(move->playing());
    EXPECT_EQ(bar->position(), Vec2(0, 0));  // the first key applies at once
    EXPECT_FLOAT_EQ(bar->alpha(), 0);
    GRoot::inst().Update(0.25f);
    EXPECT_NEAR(bar->x(), 25, 1e-3);  // linear
    EXPECT_NEAR(bar->alpha(), 0.5f, 1e-3);
    EXPECT_TRUE(bar->visible());
    GRoot::inst().Update(0.5f);  // t = 0.75: the visible key switches it off
    EXPECT_FALSE(bar->visible());
    GRoot::inst().Update(0.5f);
    EXPECT_FALSE(move->playing());
    EXPECT_EQ(bar->position(), Vec2(100, 0));

    t0->Play();
    GRoot::inst().Update(0.125f);  // a quarter of the way to 60 on in-out quad: 0.125 eased
    EXPECT_NEAR(needle->rotation(), -60 + 120 * Evaluate(Ease::InOutQuad, 0.25f), 1e-3);
}

TEST_F(TransitionTest, HooksFireWhenPlaybackPassesTheirLabels) {
    std::vector<std::string> seen;
    move->SetHook("evtFadeInEnd", [&] { seen.push_back("fade@" + std::to_string(static_cast<int>(bar->alpha() * 100))); });
    move->SetHook("from", [&] { seen.push_back("from"); });
    move->SetHook("to", [&] { seen.push_back("to"); });
    bool done = false;
    move->Play([&] { done = true; });
    EXPECT_EQ(seen, std::vector<std::string>{"from"});
    Run(0.4f);
    EXPECT_EQ(seen.size(), 1u);
    Run(0.2f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "fade@100");
    EXPECT_FALSE(done);
    Run(0.5f);
    EXPECT_EQ(seen.back(), "to");
    EXPECT_TRUE(done);
}

TEST_F(TransitionTest, SetValueReplacesLabelledKeys) {
    move->SetValue("from", 10, 20);
    move->SetValue("to", 110.0, 220.0);
    move->Play();
    EXPECT_EQ(bar->position(), Vec2(10, 20));
    GRoot::inst().Update(0.5f);
    EXPECT_NEAR(bar->x(), 60, 1e-3);
    EXPECT_NEAR(bar->y(), 120, 1e-3);
    LogCapture log;
    move->SetValue("nowhere", 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warn, "Transition move: no key labelled \"nowhere\""));
}

struct RepeatCase {
    int times;
    float run;       // seconds played
    bool playing;    // after that
    int swings;      // "swing" hooks seen (one per cycle at 0.5 s)
};

class TransitionRepeatTest : public TransitionTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(TransitionRepeatTest, RepeatsAsAsked) {
    const RepeatCase& c = GetParam();
    int swings = 0, completes = 0;
    t0->SetHook("swing", [&] { ++swings; });
    t0->Play(c.times, 0, [&] { ++completes; });
    Run(c.run);
    EXPECT_EQ(t0->playing(), c.playing);
    EXPECT_EQ(swings, c.swings);
    EXPECT_EQ(completes, c.playing ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, TransitionRepeatTest,
                         ::testing::Values(RepeatCase{1, 1.5f, false, 1}, RepeatCase{3, 2.6f, true, 3},
                                           RepeatCase{3, 3.5f, false, 3}, RepeatCase{-1, 10.2f, true, 10}));

TEST_F(TransitionTest, OneLongFrameCrossesSeveralCycles) {
    int swings = 0;
    t0->SetHook("swing", [&] { ++swings; });
    t0->Play(-1);
    GRoot::inst().Update(3.25f);
    EXPECT_EQ(swings, 3);
    EXPECT_NEAR(needle->rotation(), -60 + 120 * Evaluate(Ease::InOutQuad, 0.5f), 1e-3);
}

TEST_F(TransitionTest, DelayPauseAndStop) {
    move->Play(1, 0.5f);
    EXPECT_EQ(bar->position(), Vec2(0, 0));
    GRoot::inst().Update(0.4f);
    EXPECT_EQ(bar->x(), 0);  // still waiting
    GRoot::inst().Update(0.35f);  // 0.25 s into the cycle
    EXPECT_NEAR(bar->x(), 25, 1e-3);
    move->SetPaused(true);
    GRoot::inst().Update(0.3f);
    EXPECT_NEAR(bar->x(), 25, 1e-3);
    EXPECT_TRUE(move->playing());
    move->SetPaused(false);

    bool done = false;
    move->Stop(false, false);
    EXPECT_FALSE(move->playing());
    EXPECT_NEAR(bar->x(), 25, 1e-3);  // left where it was

    move->Play([&] { done = true; });
    GRoot::inst().Update(0.1f);
    move->Stop(true, true);  // to the end, completion called
    EXPECT_EQ(bar->position(), Vec2(100, 0));
    EXPECT_TRUE(done);
}

TEST_F(TransitionTest, HookThatStopsOrDisposesEndsPlaybackCleanly) {
    int after = 0;
    move->SetHook("evtFadeInEnd", [&] { move->Stop(false); });
    move->SetHook("to", [&] { ++after; });
    move->Play();
    Run(2);
    EXPECT_FALSE(move->playing());
    EXPECT_EQ(after, 0);

    UIRef<GComponent> ref(main);
    t0->SetHook("swing", [this] { main->Dispose(); });
    t0->Play(-1);
    Run(2);  // must not touch the freed component
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace engine::ui
