#pragma once
// Physics: queries on the world plugged into the current Engine. With no physics world they
// find nothing.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Physics {
public:
    // Every enabled collider (triggers included) on a layer in `mask` overlapping the sphere.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask = kAllLayers);
    // The same, appending to `out` (no allocation once `out` has grown); returns the count added.
    // Only colliders `filter` keeps are looked at and reported.
    static std::size_t OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                     LayerMask mask = kAllLayers, ColliderFilter filter = {});
    // The nearest collider hit by a ray from `origin` along `direction` within maxDistance
    // metres (triggers included unless hitTriggers is false).
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = 1e30f, LayerMask mask = kAllLayers, bool hitTriggers = true);
};

}  // namespace engine
