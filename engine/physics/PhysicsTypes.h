#pragma once
// Small value types shared by the physics components and queries: force modes, movement
// constraint flags, surface materials, contact points, ray hits and layer masks.
#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;

// How Rigidbody::AddForce turns its vector into a change of velocity at the next step
// (m = mass in kg, dt = the fixed step in seconds).
enum class ForceMode {
    Force,           // newtons: dv = F / m * dt
    Acceleration,    // m/s^2, mass ignored: dv = a * dt
    Impulse,         // newton-seconds: dv = J / m
    VelocityChange,  // m/s, mass ignored: dv = v
};

// Rigidbody::constraints flags. A frozen position axis keeps its coordinate (forces,
// gravity and contacts do not move the body along it); a frozen rotation axis keeps the body
// from turning about it. Game code adds 4 to lock the height while gliding.
enum RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

// Surface of a collider. Two touching colliders use the average of their values.
struct PhysicMaterial {
    // Sliding resistance, 0 (ice) .. 1 (rubber on dry asphalt). 0.6 suits a tyre on a road.
    float friction = 0.6f;
    // Share of the approach speed kept after an impact, 0 (dead) .. 1 (perfect bounce).
    float bounciness = 0.0f;

    friend bool operator==(const PhysicMaterial&, const PhysicMaterial&) = default;
};

// One point where two colliders touch, seen from the collider receiving the callback.
struct ContactPoint {
    glm::vec3 point{0.0f};     // world position, metres
    glm::vec3 normal{0.0f};    // unit, pointing from the other collider towards this one
    float separation = 0.0f;   // metres; negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What Physics::Raycast reports about the nearest collider on a ray.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, or null
    glm::vec3 point{0.0f};           // world position of the hit, metres
    glm::vec3 normal{0.0f};          // surface normal at the hit
    float distance = 0.0f;           // metres from the ray origin
};

// A set of layers as bits (bit n = layer n).
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << layer; }

// Which colliders a query may report at all, asked before the exact shape test: a query
// looking for one kind of collider skips the test for the others. The answer is the same as
// dropping them from the result afterwards. Empty (no function): every collider.
struct ColliderFilter {
    bool (*keep)(const Collider& collider, const void* context) = nullptr;
    const void* context = nullptr;

    bool Keeps(const Collider& collider) const { return !keep || keep(collider, context); }
};

}  // namespace engine
