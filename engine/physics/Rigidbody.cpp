/*
 * Gives game code one interface to a body whether or not it is simulated. While record_ holds a
 * Bullet body, velocity, pose and sleep go straight to it; otherwise the getters fall back on the
 * stored members or the Transform. Forces and moves only fill members here, in either case.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Records.h"

namespace engine {

using namespace physics_detail;

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
}

glm::vec3 Rigidbody::velocity() const {
    return record_ && record_->body ? ToGlm(record_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    if (record_ && record_->body) {
        // The factor scales each axis, so an axis with factor 0 gets no velocity, while velocity_
        // keeps the unscaled request.
        record_->body->setLinearVelocity(ToBt(velocity) * record_->linearFactor);
        // Setting zero leaves the activation state alone, so a sleeping body stays asleep.
        if (velocity != glm::vec3(0.0f)) record_->body->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return record_ && record_->body ? ToGlm(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    angularVelocity_ = angularVelocity;
    if (record_ && record_->body) {
        record_->body->setAngularVelocity(ToBt(angularVelocity) * record_->angularFactor);
        if (angularVelocity != glm::vec3(0.0f)) record_->body->activate(true);
    }
}

glm::vec3 Rigidbody::position() const {
    return record_ && record_->body ? ToGlm(record_->ObjectPose().getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
    return record_ && record_->body ? ToGlm(record_->ObjectPose().getRotation()) : transform().rotation();
}

// Each mode has its own sum: Force calls with x = 1 and then x = 2 leave force_.x at 3.
void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: acceleration_ += force; break;
        case ForceMode::Impulse: impulse_ += force; break;
        case ForceMode::VelocityChange: velocityChange_ += force; break;
    }
}

// A second call before the step replaces the first target; rotation has its own flag.
void Rigidbody::MovePosition(const glm::vec3& position) {
    hasMovePosition_ = true;
    movePosition_ = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    hasMoveRotation_ = true;
    moveRotation_ = rotation;
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    // A kinematic body only gets the flag.
    if (record_ && record_->body && !record_->kinematic) {
        btRigidBody& body = *record_->body;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    sleeping_ = false;
    // Passing true forces activation, which Bullet otherwise skips for static and kinematic
    // objects.
    if (record_ && record_->body) record_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return record_ && record_->body ? record_->body->getActivationState() == ISLAND_SLEEPING : sleeping_;
}

}  // namespace engine
