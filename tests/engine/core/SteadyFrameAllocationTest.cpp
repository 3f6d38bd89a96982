// A frame in steady state allocates nothing: behaviours updating, routines waiting and
// resuming, tweens looping, objects switched on and off. This executable replaces the
// global operator new to count allocations while a flag is set.

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Tweens.h"
#include "tests/support/AllocationCounter.h"

namespace engine::test {
namespace {

class Busy : public Behaviour {
public:
    Ref<GameObject> blinker;
    float sum = 0.0f;
    int frames = 0;

    void Start() override {
        StartCoroutine(Tick(this));
        StartCoroutine(Wait(this));
    }
    void Update() override {
        ++frames;
        sum += Time::deltaTime();
        if (GameObject* b = blinker.get()) b->SetActive(frames % 2 == 0);  // OnEnable / OnDisable below
        if (GetComponent<Transform>()) transform().SetLocalPosition({sum, 0, 0});
    }
    void FixedUpdate() override { sum += 0.0f; }

    static Routine Tick(Busy* self) {
        for (;;) {
            self->sum += 1.0f;
            co_await NextFrame();
        }
    }
    static Routine Wait(Busy* self) {
        for (;;) {
            co_await WaitForSeconds(0.1f);
            self->sum -= 1.0f;
        }
    }
};

class Blink : public Behaviour {
public:
    int toggles = 0;
    void OnEnable() override { ++toggles; }
    void OnDisable() override { ++toggles; }
};

TEST(SteadyFrame, AllocatesNothing) {
    // The counter itself works (otherwise the test below would pass for nothing).
    std::unique_ptr<int> probe;
    ASSERT_EQ(rolltest::AllocationsOf([&probe] { probe = std::make_unique<int>(1); }), 1);

    Engine engine;
    float tweened = 0.0f;
    std::vector<Busy*> busy;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("Busy");
        Busy* b = go->AddComponent<Busy>();
        GameObject* child = GameObject::Create("Blink", &go->transform());
        child->AddComponent<Blink>();
        b->blinker = child;
        busy.push_back(b);
        Tweens::To(0.0f, 1.0f, 0.3f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&tweened](float v) { tweened = v; });
    }
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 45.0);  // warm up: starts, first buffers

    rolltest::ResetAllocationCount();
    rolltest::SetAllocationCounting(true);
    for (int i = 0; i < 200; ++i) engine.Frame(1.0 / 45.0);
    rolltest::SetAllocationCounting(false);

    EXPECT_EQ(rolltest::AllocationCount(), 0);
    EXPECT_GT(busy.front()->frames, 200);
    EXPECT_GT(busy.front()->blinker->GetComponent<Blink>()->toggles, 200);
    EXPECT_GT(tweened, 0.0f);
}

}  // namespace
}  // namespace engine::test
