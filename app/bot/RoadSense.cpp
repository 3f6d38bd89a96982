/*
 * Answers questions about the road near a wheel: obstacles ahead and contact with the ground come
 * from sphere overlap queries limited to the wheel's lane and layer 0, pickups from comparing z
 * positions alone. The sphere queries share hits_, emptied before each one, so a result list lasts
 * only until the next query.
 */
#include "app/bot/RoadSense.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace bot {
namespace {

// The lane's own layer and the shared finish area's.
engine::LayerMask LaneMask(int lane) { return engine::LayerBit(9 + lane) | engine::LayerBit(0); }

}  // namespace

bool RoadSense::ObstacleAt(const glm::vec3& centre, float radius, unsigned mask) {
    hits_.clear();
    engine::Physics::OverlapSphere(centre, radius, hits_, mask);
    return std::any_of(hits_.begin(), hits_.end(),
                       [](const engine::Collider* c) { return c->gameObject().CompareTag(kObstacleTag); });
}

float RoadSense::ObstacleAhead(const WheelView& wheel, float reach) {
    // Spheres of the grown wheel's size on the ground line under the wheel, one radius
    // apart, sweep the space the grown wheel would roll through.
    const float ground = wheel.position.y - wheel.radius;
    // The 0.25 floor keeps the step positive, so the loop ends even for a zero bigRadius. With 1.8
    // and a reach of 5 the samples lie at 0, 1.8 and 3.6, and the answer is one of these, not the
    // exact contact distance.
    const float step = std::max(wheel.bigRadius, 0.25f);
    const engine::LayerMask mask = LaneMask(wheel.lane);
    for (float d = 0.0f; d <= reach; d += step) {
        const glm::vec3 centre{wheel.position.x, ground + wheel.bigRadius, wheel.position.z + d};
        if (ObstacleAt(centre, wheel.bigRadius, mask)) return d;
    }
    return kNone;
}

bool RoadSense::Airborne(const WheelView& wheel, float clearance) {
    hits_.clear();
    engine::Physics::OverlapSphere(wheel.position, wheel.radius + clearance, hits_, LaneMask(wheel.lane));
    // Triggers don't count, as they hold nothing up; a solid collider beside or above the wheel
    // does.
    return std::none_of(hits_.begin(), hits_.end(),
                        [&](const engine::Collider* c) { return c != wheel.self && !c->isTrigger; });
}

bool RoadSense::PickupNear(const WheelView& wheel, const std::vector<engine::Ref<engine::GameObject>>& pickups,
                           float behind, float ahead) {
    for (const auto& ref : pickups) {
        const engine::GameObject* pickup = ref.get();
        if (!pickup || !pickup->activeInHierarchy()) continue;
        const float dz = pickup->transform().position().z - wheel.position.z;
        // Both ends are inclusive.
        if (dz >= -behind && dz <= ahead) return true;
    }
    return false;
}

}  // namespace bot
