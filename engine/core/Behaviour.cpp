/*
 * Turns changes of state into lifecycle callbacks. SetEnabled only stores the wish and lets
 * SyncLifecycle compare it with what has already been called; removal goes through
 * RunDestroyCallbacks instead. Each flag is updated before the callback it guards, so a callback
 * that re-enters this code finds the new state and is not run twice.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SyncLifecycle();
}

void Behaviour::SyncLifecycle() {
    // Before attachment there is no object to ask, so SetEnabled just leaves its value in
    // enabled_.
    if (destroyed() || !attached()) return;  // removal runs OnDisable / OnDestroy
    GameObject& go = gameObject();
    if (!go.activeInHierarchy()) {
        if (onEnableCalled_) {
            onEnableCalled_ = false;
            OnDisable();
        }
        // An inactive object runs no routines (as in Unity).
        if (Engine* engine = Engine::Current()) engine->routines().StopAll(*this);
        return;
    }
    if (!awoken_) {
        awoken_ = true;
        Awake();
        // Awake may have deactivated, disabled or destroyed us; those calls did the syncing.
        if (destroyed() || !go.activeInHierarchy()) return;
    }
    // Compares against the flags as Awake left them. If Awake disabled the behaviour, neither
    // branch runs; if a nested call already ran OnEnable, it is not repeated.
    if (enabled_ && !onEnableCalled_) {
        onEnableCalled_ = true;
        if (registered_ && !started_) {
            if (Engine* engine = Engine::Current()) engine->world().NoteStartable();
        }
        OnEnable();
    } else if (!enabled_ && onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

void Behaviour::RunDestroyCallbacks() {
    if (onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
    if (awoken_) {
        awoken_ = false;  // runs once even if removal is requested twice
        OnDestroy();
    }
    // Comes last so that routines started by the two callbacks are stopped too.
    if (Engine* engine = Engine::Current()) engine->routines().StopAll(*this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Assert(false, "StartCoroutine: no Engine is alive");
        return {};
    }
    // enabled_ plays no part here: a disabled behaviour on an active object may still start
    // routines.
    if (destroyed() || !gameObject().activeInHierarchy()) {
        Log::Warnf("StartCoroutine on \"{}\": the object is inactive or destroyed, so the routine does not start",
                   gameObject().name());
        return {};
    }
    return engine->routines().Start(*this, std::move(routine), engine->time().frameCount);
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (Engine* engine = Engine::Current()) engine->routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (Engine* engine = Engine::Current()) engine->routines().StopAll(*this);
}

}  // namespace engine
