#pragma once
// What the physics world keeps for each collider and body: the Bullet objects built from the
// component, the settings they were built from, and conversions between glm and Bullet.
// Private to engine/physics (includes Bullet).
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/PoseWatch.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace engine::physics_detail {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// btCollisionObject user index: what its user pointer points at.
enum Owner : int { kQuery = 0, kColliderOwner = 1, kBodyOwner = 2 };

struct BodyRecord;

// The component values a collider's Bullet objects were built from.
struct ColliderSettings {
    bool isTrigger = false;
    glm::vec3 center{0.0f};
    glm::vec3 dims{0.0f};  // sphere: radius in x; box: size
    PhysicMaterial material;
    int layer = 0;
    friend bool operator==(const ColliderSettings&, const ColliderSettings&) = default;
};

struct ColliderRecord {
    Collider* component = nullptr;
    std::uint32_t id = 0;
    bool removed = false;
    bool built = false;
    bool rebuild = false;          // rebuild at the next step (attachment may have changed)
    BodyRecord* body = nullptr;    // the body it moves with, or null (static)
    ColliderSettings settings;
    glm::vec3 scale{1.0f};         // lossy scale the shape was built for
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    // Its own object: static scenery, or a trigger riding a body. Solid colliders of a body
    // are part of the body's shape instead.
    std::unique_ptr<btCollisionObject> object;
    btTransform relative = btTransform::getIdentity();  // shape frame in the body object's frame
    bool direct = false;                                // is the body's whole shape
    PoseWatch watch;
};

struct BodyRecord {
    Rigidbody* component = nullptr;
    std::uint32_t id = 0;
    bool removed = false;
    bool inWorld = false;
    bool shapeDirty = true;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> solids;    // in id order; compound child i is solids[i]
    std::vector<ColliderRecord*> triggers;  // riding triggers
    // Settings the body was built from.
    float mass = 1.0f;
    bool kinematic = false;
    int constraints = 0;
    glm::vec3 centerOfMass{0.0f};
    int layer = 0;
    glm::vec3 scale{1.0f};
    btVector3 linearFactor{1, 1, 1};
    btVector3 angularFactor{1, 1, 1};
    glm::vec3 approachVelocity{0.0f};  // m/s, after forces and before contacts, this step
    btTransform written = btTransform::getIdentity();  // body pose last written to the Transform
    PoseWatch watch;

    // The object's pose from the body's (which sits at the centre of mass).
    btTransform ObjectPose() const {
        const btTransform& t = body->getWorldTransform();
        return t * btTransform(btQuaternion::getIdentity(), -ToBt(centerOfMass));
    }
};

}  // namespace engine::physics_detail
