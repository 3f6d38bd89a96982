/*
 * Ties a collider's enabled state to membership of a physics world, and resolves what a collision
 * hit. Enabling uses the current world, while disabling and destruction use the stored world_, and
 * do nothing when it is null.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Records.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // A body marked removed counts as none, even while the record still points to it.
    if (!record_ || !record_->body || record_->body->removed) return nullptr;
    return record_->body->component;
}

GameObject& Collision::gameObject() const { return other_->gameObject(); }
Transform& Collision::transform() const { return other_->transform(); }
Rigidbody* Collision::rigidbody() const { return other_->attachedRigidbody(); }

}  // namespace engine
