#pragma once
// Collider: the shape of an object for the physics world (sphere, box or static triangle
// mesh). A collider belongs to the nearest Rigidbody on its object or a parent and moves
// with it; without one it is static scenery. A trigger collider does not push anything: it
// reports OnTriggerEnter / Stay / Exit to behaviours instead.
//
// The public fields may be changed at any time; the physics world picks the change up at its
// next step (a sphere that grows while resting on a floor is pushed up out of the floor).
// Disabling the component (SetEnabled(false)) or its object takes it out of the world.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderRecord;
}

class Collider : public Behaviour {
public:
    enum class Kind { Sphere, Box, Mesh };

    ~Collider() override;

    // Reports overlaps instead of colliding.
    bool isTrigger = false;
    // Centre of the shape in the object's local space, metres (scaled with the object).
    glm::vec3 center{0.0f};
    // Friction and bounciness of this surface.
    PhysicMaterial material;

    Kind kind() const { return kind_; }
    // The body this collider moves with (as of the last physics step), or null when static.
    Rigidbody* attachedRigidbody() const;

protected:
    explicit Collider(Kind kind) : Behaviour(FrameCallbacks::Unused, ContactCallbacks::Unused), kind_(kind) {}
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Kind kind_;
    PhysicsWorld* world_ = nullptr;
    physics_detail::ColliderRecord* record_ = nullptr;
};

// A ball: the wheel's collider. Radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float radius = 0.5f;  // metres
};

// An axis-aligned box in the object's local space.
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    glm::vec3 size{1.0f};  // full edge lengths, metres
};

// A triangle mesh for static scenery (road surfaces, ramps). On a moving body it is ignored
// with a warning. The mesh is read when the collider enters the world; to change it, disable
// and enable the collider.
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(Kind::Mesh) {}
    std::vector<glm::vec3> vertices;  // local space, metres
    std::vector<int> triangles;       // three vertex indices per triangle
};

}  // namespace engine
