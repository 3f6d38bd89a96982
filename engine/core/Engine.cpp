#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"

namespace engine {
namespace {

Engine* current = nullptr;
std::atomic<std::uint64_t> nextSerial{1};

// Slack for "enough accumulated time for one more fixed step" (seconds).
constexpr double kStepSlack = 1e-9;

}  // namespace

Engine::Engine()
    : serial_(nextSerial++), tweens_(serial_), scenes_(std::make_unique<SceneSet>()) {
    Log::Assert(current == nullptr, "Engine: another Engine is alive; destroy it before creating a new one");
    previous_ = current;
    current = this;
}

Engine::~Engine() {
    DestroyEverything();
    routines_.Clear();
    current = previous_;
}

Engine* Engine::Current() { return current; }

void Engine::QueuePause(bool paused) { events_.push_back({EventKind::Pause, paused}); }
void Engine::QueueFocus(bool focused) { events_.push_back({EventKind::Focus, focused}); }
void Engine::QueueQuit() { events_.push_back({EventKind::Quit, true}); }

// Lifecycle events are rare; each one delivered is traced (kind "app") so that a run's
// trace shows when the game was paused, lost focus or was told to quit.
void Engine::TraceEvent(const Event& e) {
    if (!Trace::Wants("app")) return;
    switch (e.kind) {
        case EventKind::Pause: Trace::Emit("app", {{"op", "pause"}, {"value", e.value}}); break;
        case EventKind::Focus: Trace::Emit("app", {{"op", "focus"}, {"value", e.value}}); break;
        case EventKind::Quit: Trace::Emit("app", {{"op", "quit"}}); break;
    }
}

void Engine::DeliverEvents() {
    if (events_.empty()) return;
    delivering_.swap(events_);  // events queued by the callbacks wait for the next frame
    for (const Event& e : delivering_) {
        TraceEvent(e);
        switch (e.kind) {
            case EventKind::Pause: world_.DeliverPause(e.value); break;
            case EventKind::Focus: world_.DeliverFocus(e.value); break;
            case EventKind::Quit:
                world_.DeliverQuit();
                quitDelivered_ = true;
                break;
        }
    }
    delivering_.clear();
}

void Engine::RunFixedSteps() {
    bool first = true;
    while (time_.fixedAccumulator + kStepSlack >= time_.fixedDeltaTime) {
        if (first) {
            world_.RunStarts();  // new behaviours start before their first FixedUpdate
            first = false;
        }
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        world_.RunFixedUpdate();
        if (physics_) physics_->Step(static_cast<float>(time_.fixedDeltaTime));
        time_.inFixedStep = false;
    }
    if (time_.fixedAccumulator < 0.0) time_.fixedAccumulator = 0.0;
}

void Engine::Frame(double unscaledDt) {
    if (inFrame_) {
        Log::Assert(false, "Engine::Frame called from inside a frame");
        return;
    }
    if (unscaledDt < 0.0) unscaledDt = 0.0;
    inFrame_ = true;

    const double clamped = std::min(unscaledDt, time_.maximumDeltaTime);
    time_.frameCount += 1;
    time_.unscaledDeltaTime = unscaledDt;
    time_.unscaledTime += unscaledDt;
    time_.realtimeSinceStartup += unscaledDt;
    time_.deltaTime = clamped * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.fixedAccumulator += time_.deltaTime;
    // The trace is stamped with simulated seconds since start, which run on while the
    // game's time scale is 0.
    Trace::SetFrameInfo(time_.realtimeSinceStartup, time_.frameCount);
    WallClock::Advance(unscaledDt);

    // 1. Input and lifecycle events.
    if (input_) input_->Sample();
    DeliverEvents();
    // 2. Fixed steps (FixedUpdate, physics, trigger and collision callbacks).
    RunFixedSteps();
    // 3. Start, then Update.
    world_.RunStarts();
    world_.RunUpdate();
    // 4. Timed routines.
    routines_.ResumeAll(time_.frameCount, time_.time, time_.realtimeSinceStartup);
    // 5. Tweens.
    tweens_.Advance(time_.frameCount, time_.deltaTime, unscaledDt);
    // 6. LateUpdate, then removals.
    world_.RunLateUpdate();
    world_.ProcessDelayed(time_.time);
    scenes_->Advance(time_.frameCount);
    world_.Flush();
    scenes_->ReleaseUnloaded();
    // 7. Render.
    if (renderer_) renderer_->Render();

    inFrame_ = false;
}

void Engine::DestroyEverything() {
    world_.ForgetDelayed();
    // OnDestroy may create objects; a few rounds catch those too.
    for (int round = 0; round < 8; ++round) {
        bool any = false;
        for (Scene* scene : scenes_->all()) {
            for (std::size_t i = 0; i < scene->rootCount(); ++i) {
                world_.Destroy(*scene->GetRoot(i), 0.0f, time_.time);
                any = true;
            }
        }
        if (!any && !world_.pendingRemovals()) break;
        world_.Flush();
        scenes_->ReleaseUnloaded();
    }
}

void Engine::Reset() {
    if (inFrame_) {
        Log::Assert(false, "Engine::Reset called from inside a frame");
        return;
    }
    DestroyEverything();
    routines_.Clear();
    tweens_.KillAll(false);
    tweens_.Advance(0, 0.0, 0.0);  // sweeps the killed slots
    scenes_->Reset();
    events_.clear();
    quitDelivered_ = false;
    time_ = TimeState{};
}

}  // namespace engine
