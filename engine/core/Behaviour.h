#pragma once
// Behaviour: a component with game logic. Derive from it and override the callbacks; the
// engine calls them in the frame order of Engine::Frame. Register the class (and the fields
// templates may set) in the ComponentRegistry so that templates and scenes can create it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace engine {

// Physics types; defined by the physics module.
class Collider;
class Collision;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Whether this behaviour runs (Update etc.) while its object is active. Changing it
    // calls OnEnable / OnDisable. Disabling does not stop its routines.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const { return onEnableCalled_ && !destroyed(); }

    // --- Timed routines ----------------------------------------------------------------
    // Runs `routine` at once up to its first wait, then once per frame after Update until
    // it ends. The routines of a behaviour stop when it is destroyed and when its object
    // becomes inactive (as they do in Unity); disabling the behaviour alone does not stop
    // them. Refused (empty handle, warning) while the object is inactive.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // --- Callbacks ---------------------------------------------------------------------
    // Awake: once, when the object is first active in the hierarchy (inside Instantiate or
    // AddComponent for an active object), even when the behaviour is disabled.
    virtual void Awake() {}
    // Each time the behaviour becomes enabled and active (after Awake the first time).
    virtual void OnEnable() {}
    // Once, before the first FixedUpdate or Update, at the first frame it is enabled and active.
    virtual void Start() {}
    virtual void Update() {}
    // Each fixed step (Time::deltaTime() returns fixedDeltaTime inside it).
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    // When the behaviour or its object is removed (end of the frame of Destroy), if Awake ran.
    virtual void OnDestroy() {}

    // Lifecycle events queued on the Engine, delivered at the start of the next frame to
    // every enabled behaviour on an active object.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Called by the physics step (after the FixedUpdates of that step).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnCollisionStay(Collision& /*collision*/) {}
    virtual void OnCollisionExit(Collision& /*collision*/) {}

    Behaviour* AsBehaviour() final { return this; }

    bool started() const { return started_; }

protected:
    Behaviour() = default;
    // For engine components that leave Update, FixedUpdate and LateUpdate empty: the frame
    // loop does not walk them each frame (every other callback still runs).
    enum class FrameCallbacks : bool { Used, Unused };
    // For engine components that leave the trigger and collision callbacks empty: the physics
    // step skips objects that have no other behaviours.
    enum class ContactCallbacks : bool { Used, Unused };
    explicit Behaviour(FrameCallbacks frame, ContactCallbacks contacts = ContactCallbacks::Used)
        : usesFrameCallbacks_(frame == FrameCallbacks::Used), usesContactCallbacks_(contacts == ContactCallbacks::Used) {}

private:
    friend class GameObject;
    friend class World;

    // Brings the callbacks in line with the current state: Awake when first active,
    // OnEnable / OnDisable on changes; stops routines when the object goes inactive.
    void SyncLifecycle();
    // Removal at the end of the frame: OnDisable if enabled, OnDestroy if awake.
    void RunDestroyCallbacks();

    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool registered_ = false;      // in the engine's behaviour lists
    bool usesFrameCallbacks_ = true;
    bool usesContactCallbacks_ = true;
};

}  // namespace engine
