#pragma once
// Collision: what OnCollisionEnter / Stay / Exit receive: the other collider, its object and
// body, the contact points (none on Exit) and how fast the two approach.
#include <span>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class GameObject;
class Transform;

class Collision {
public:
    Collision(Collider& other, std::span<const ContactPoint> contacts, const glm::vec3& relativeVelocity)
        : other_(&other), contacts_(contacts), relativeVelocity_(relativeVelocity) {}

    // The collider that was hit and what it belongs to.
    Collider& collider() const { return *other_; }
    GameObject& gameObject() const;
    Transform& transform() const;
    Rigidbody* rigidbody() const;  // null for static scenery

    // Where the two touch this step; normals point from the other collider towards ours.
    std::span<const ContactPoint> contacts() const { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    // Velocity of the other body relative to ours (m/s, world), zero on Exit.
    const glm::vec3& relativeVelocity() const { return relativeVelocity_; }

private:
    Collider* other_;
    std::span<const ContactPoint> contacts_;
    glm::vec3 relativeVelocity_;
};

}  // namespace engine
