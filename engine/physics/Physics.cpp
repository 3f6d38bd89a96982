/*
 * Forwards static queries to the PhysicsWorld plugged into the current Engine, looked up anew on
 * each call, so callers hold no world pointer and a missing world simply gives an empty result.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, mask);
    return out;
}

std::size_t Physics::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                   LayerMask mask, ColliderFilter filter) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->OverlapSphere(center, radius, out, mask, filter) : 0;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, bool hitTriggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // With no world, `hit` is left as the caller passed it.
    return world && world->Raycast(origin, direction, hit, maxDistance, mask, hitTriggers);
}

}  // namespace engine
