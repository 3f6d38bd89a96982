#pragma once
// Rigidbody: makes its object (and the colliders on it and on its children) a moving body
// under gravity, forces and contacts. The object's Transform and the body stay in step both
// ways: each physics step writes the body's pose to the Transform, and a Transform moved by
// game code moves the body at the next step (keeping its velocity).
//
// Velocities and sleep are read and written at once; forces and moves queue for the next step.
// Without a physics world plugged into the Engine, the values are kept and take effect once
// the body enters one.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyRecord;
}

class Rigidbody final : public Behaviour {
public:
    Rigidbody() : Behaviour(FrameCallbacks::Unused, ContactCallbacks::Unused) {}
    ~Rigidbody() override;

    // --- Settings (picked up at the next step) -------------------------------------------
    float mass = 1.0f;          // kg, above zero
    float drag = 0.0f;          // per second: each step v <- v * max(0, 1 - drag * dt)
    float angularDrag = 0.05f;  // per second, the same on the angular velocity
    bool useGravity = true;     // gravity (0, -9.81, 0) m/s^2
    // Moved only by MovePosition / MoveRotation / its Transform; pushes dynamic bodies.
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;  // RigidbodyConstraints flags
    glm::vec3 centerOfMass{0.0f};                  // local, metres

    // --- State -------------------------------------------------------------------------
    glm::vec3 velocity() const;  // m/s, world
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;  // radians/s, world
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    // The body's pose (the object's origin, not the centre of mass).
    glm::vec3 position() const;
    glm::quat rotation() const;

    // Queues a force for the next physics step (see ForceMode). Forces added before one step
    // add up. Wakes the body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Moves the body to this world pose at the next step; a kinematic body sweeps there
    // (pushing what is in the way), a dynamic one is placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // Sleep stops the body until something touches it, a force is added or WakeUp is called;
    // a body also falls asleep by itself after resting still for two seconds.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    // Queued for the next step.
    glm::vec3 force_{0.0f};         // N
    glm::vec3 acceleration_{0.0f};  // m/s^2
    glm::vec3 impulse_{0.0f};       // N s
    glm::vec3 velocityChange_{0.0f};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    glm::vec3 movePosition_{0.0f};
    glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // Kept while the body is in no world.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    bool sleeping_ = false;

    PhysicsWorld* world_ = nullptr;
    physics_detail::BodyRecord* record_ = nullptr;
};

}  // namespace engine
