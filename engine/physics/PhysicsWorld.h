#pragma once
// PhysicsWorld: the rigid-body simulation (Bullet underneath) plugged into the Engine with
// engine.SetPhysics(std::make_unique<PhysicsWorld>()). Each fixed step it
//   1. takes in the components' changes: colliders and bodies enabled, disabled, destroyed,
//      re-parented, moved by their Transforms, re-layered, resized; queued forces and moves;
//   2. applies forces, gravity and drag (v <- v * max(0, 1 - drag * dt)) to the velocities;
//   3. lets Bullet resolve contacts and move the bodies, then writes their poses back to the
//      Transforms;
//   4. delivers trigger and collision enter / stay / exit callbacks.
// The same inputs give bit-identical results run after run.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/EngineHooks.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public PhysicsSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world plugged into the current Engine, or null.
    static PhysicsWorld* Current();

    void Step(float fixedDeltaTime) override;

    // Which layers meet; takes effect for every collider at the next step.
    const LayerMatrix& layers() const;
    void SetLayers(const LayerMatrix& layers);
    glm::vec3 gravity() const;  // m/s^2
    void SetGravity(const glm::vec3& gravity);

    // --- Queries (see Physics.h) -----------------------------------------------------------
    // Appends the enabled colliders (triggers included) on layers in `mask` that overlap the
    // sphere, each once; returns how many were appended.
    std::size_t OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                              LayerMask mask = kAllLayers, ColliderFilter filter = {});
    // The nearest collider on layers in `mask` hit by the ray within maxDistance metres.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 LayerMask mask = kAllLayers, bool hitTriggers = true);

    // Colliders and bodies currently taking part (for tests and diagnostics).
    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

    // --- Used by the components -------------------------------------------------------------
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
