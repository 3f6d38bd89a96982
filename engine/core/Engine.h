#pragma once
// Engine: the frame loop and everything it runs (objects, time, routines, tweens, scenes).
// Owned by main() or a test; at most one is alive, and the static facades (Time,
// Object::Instantiate, SceneManager, Tweens) reach it through Engine::Current().
//
// Engine::Frame(dt) runs one frame in this order:
//   1. input sampled (InputSource), queued pause / focus / quit events delivered;
//   2. fixed steps: scaled time is consumed in steps of fixedDeltaTime; each step runs
//      FixedUpdate of every enabled behaviour, then the physics step (which delivers trigger
//      and collision callbacks). Pending Starts run before the first step;
//   3. Start for behaviours that have not started, then Update;
//   4. timed routines resumed;
//   5. tweens advanced;
//   6. LateUpdate; delayed destroys that are due; an asynchronous scene load advanced;
//      destroyed objects removed (OnDisable, OnDestroy, freed);
//   7. render (RenderSystem; none when headless).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineHooks.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/TweenManager.h"
#include "engine/core/World.h"

namespace engine {

class SceneSet;

class Engine {
public:
    Engine();
    // Removes every object (OnDisable / OnDestroy run), then the plugged-in systems.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine, or null.
    static Engine* Current();

    // Runs one frame of `unscaledDt` seconds (see the order above).
    void Frame(double unscaledDt);
    bool inFrame() const { return inFrame_; }

    // Lifecycle events, delivered to behaviours at the start of the next frame.
    void QueuePause(bool paused);
    void QueueFocus(bool focused);
    void QueueQuit();
    // True once OnApplicationQuit has been delivered: the main loop should stop.
    bool quitDelivered() const { return quitDelivered_; }

    // Component types that templates and scenes may name. Register game types here
    // before loading any scene.
    ComponentRegistry& components() { return components_; }

    // Plug-in systems, owned by the engine (removed objects are gone before these are).
    void SetInputSource(std::unique_ptr<InputSource> input) { input_ = std::move(input); }
    void SetPhysics(std::unique_ptr<PhysicsSystem> physics) { physics_ = std::move(physics); }
    void SetRenderer(std::unique_ptr<RenderSystem> renderer) { renderer_ = std::move(renderer); }
    InputSource* input() const { return input_.get(); }
    PhysicsSystem* physics() const { return physics_.get(); }
    RenderSystem* renderer() const { return renderer_.get(); }

    // Whether particle effects age and emit in frames with no renderer plugged in (default
    // yes). A headless game turns it off: nothing draws the particles there, and nothing
    // the game decides depends on them (each system draws from its own random stream), so
    // a race runs the same either way. With a renderer they are always simulated.
    void SetUndrawnEffectsSimulated(bool on) { undrawnEffectsSimulated_ = on; }
    bool effectsSimulated() const { return renderer_ != nullptr || undrawnEffectsSimulated_; }

    // Back to a fresh process: destroys every object (with their callbacks), routines and tweens,
    // clears queued events, and restarts time at zero with the default settings, in a new
    // empty active scene. Registered component types and plug-in systems are kept.
    void Reset();

    // --- Engine-internal parts (used by the engine's own classes) -----------------------
    std::uint64_t serial() const { return serial_; }
    TimeState& time() { return time_; }
    World& world() { return world_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }
    SceneSet& scenes() { return *scenes_; }

private:
    enum class EventKind { Pause, Focus, Quit };
    struct Event {
        EventKind kind;
        bool value;
    };

    void DeliverEvents();
    static void TraceEvent(const Event& event);
    void RunFixedSteps();
    void DestroyEverything();

    std::uint64_t serial_;
    Engine* previous_ = nullptr;
    bool inFrame_ = false;
    bool quitDelivered_ = false;
    bool undrawnEffectsSimulated_ = true;
    TimeState time_;
    ComponentRegistry components_;
    World world_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    std::unique_ptr<SceneSet> scenes_;
    std::unique_ptr<InputSource> input_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<RenderSystem> renderer_;
    std::vector<Event> events_;
    std::vector<Event> delivering_;
};

}  // namespace engine
