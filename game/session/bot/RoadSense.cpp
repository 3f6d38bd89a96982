#include "game/session/bot/RoadSense.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/track/BoardReset.h"
#include "game/track/BridgeControl.h"
#include "game/track/CubeCollider.h"
#include "game/track/DontFall.h"
#include "game/track/GlassCollider.h"
#include "game/track/GliderColider.h"
#include "game/track/GlidingCollider.h"
#include "game/track/SandCollider.h"
#include "game/track/SpringCollider.h"

namespace bot {
namespace {

// The lane's own layer and the shared finish area's.
engine::LayerMask LaneMask(int lane) { return engine::LayerBit(9 + lane) | engine::LayerBit(0); }

// Which element a collider belongs to: the behaviour on its own object, else (for the deck
// of a bridge) the bridge behaviour on the piece above it.
std::optional<TrackElement> ElementOfObject(const engine::GameObject& object) {
    if (object.GetComponent<game::SandCollider>()) return TrackElement::Sand;
    if (object.GetComponent<game::SpringCollider>()) return TrackElement::Spring;
    if (object.GetComponent<game::CubeCollider>()) return TrackElement::TiltBlock;
    if (object.GetComponent<game::GliderColider>()) return TrackElement::GliderPickup;
    if (object.GetComponent<game::GlidingCollider>()) return TrackElement::GlideRamp;
    if (object.GetComponent<game::GlassCollider>()) return TrackElement::Glass;
    if (object.GetComponent<game::DontFall>() || object.GetComponent<game::BoardReset>()) return TrackElement::Board;
    if (object.GetComponentInParent<game::BridgeControl>()) return TrackElement::Bridge;
    return std::nullopt;
}

// The collider's extent along world z, metres.
struct Span {
    float near;
    float far;
};

Span ZSpan(const engine::Collider& collider) {
    const engine::Transform& t = collider.transform();
    if (collider.kind() == engine::Collider::Kind::Box) {
        const auto& box = static_cast<const engine::BoxCollider&>(collider);
        const glm::mat4 m = t.localToWorldMatrix();
        const glm::vec3 half = box.size * 0.5f;
        Span span{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner = box.center + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                            i & 4 ? half.z : -half.z);
            const float z = (m * glm::vec4(corner, 1.0f)).z;
            span.near = std::min(span.near, z);
            span.far = std::max(span.far, z);
        }
        return span;
    }
    const glm::vec3 c = t.TransformPoint(collider.center);
    if (collider.kind() == engine::Collider::Kind::Sphere) {
        const glm::vec3 s = t.lossyScale();
        const float r = static_cast<const engine::SphereCollider&>(collider).radius *
                        std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        return {c.z - r, c.z + r};
    }
    return {c.z, c.z};
}

// The queries look only at the colliders they can use (the answers are the same as sorting
// the others out afterwards, without the exact shape test for them).
bool IsObstacle(const engine::Collider& c, const void*) { return c.gameObject().CompareTag(RoadSense::kObstacleTag); }
bool IsGround(const engine::Collider& c, const void* self) { return &c != self && !c.isTrigger; }
bool IsElement(const engine::Collider& c, const void* sense) {
    auto& road = *const_cast<RoadSense*>(static_cast<const RoadSense*>(sense));
    return &c != road.lookingFrom() && road.ElementOf(c).has_value();
}

}  // namespace

std::optional<TrackElement> RoadSense::ElementOf(const engine::Collider& collider) {
    const engine::GameObject& object = collider.gameObject();
    const engine::Transform* parent = object.transform().parent();
    const std::size_t components = object.componentCount();
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(&collider) >> 4) & (kKnownSlots - 1);
    for (; known_[slot].key; slot = (slot + 1) & (kKnownSlots - 1)) {
        Known& k = known_[slot];
        if (k.key != &collider) continue;
        if (k.alive.get() == &collider && k.parent == parent && k.components == components) return k.element;
        // Another collider at the same address, or the object changed: look again.
        k.alive = engine::Ref<engine::Collider>(const_cast<engine::Collider*>(&collider));
        k.parent = parent;
        k.components = components;
        k.element = ElementOfObject(object);
        return k.element;
    }
    if (knownCount_ + 1 > kKnownSlots * 3 / 4) {
        for (Known& k : known_) k = Known{};
        knownCount_ = 0;
        return ElementOf(collider);
    }
    Known& k = known_[slot];
    k.key = &collider;
    k.alive = engine::Ref<engine::Collider>(const_cast<engine::Collider*>(&collider));
    k.parent = parent;
    k.components = components;
    k.element = ElementOfObject(object);
    ++knownCount_;
    return k.element;
}

bool RoadSense::ObstacleAt(const glm::vec3& centre, float radius, unsigned mask) {
    hits_.clear();
    return engine::Physics::OverlapSphere(centre, radius, hits_, mask, {IsObstacle, nullptr}) > 0;
}

float RoadSense::ObstacleAhead(const WheelView& wheel, float reach) {
    // Spheres of the grown wheel's size on the ground line under the wheel, one radius
    // apart, sweep the space the grown wheel would roll through.
    const float ground = wheel.position.y - wheel.radius;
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
    return engine::Physics::OverlapSphere(wheel.position, wheel.radius + clearance, hits_, LaneMask(wheel.lane),
                                          {IsGround, wheel.self}) == 0;
}

void RoadSense::LookForElements(const WheelView& wheel, float reach, ElementsAhead& out) {
    out = ElementsAhead{};
    const float back = wheel.position.z - wheel.radius;
    const float front = wheel.position.z + wheel.radius;
    // One sphere around the stretch from the wheel's back to `reach` past its front, from
    // below the road to above a grown wheel (a block hanging at its top); the lane's layer
    // keeps the other lanes out, and each hit's own extent says where along z it lies.
    const float ground = wheel.position.y - wheel.radius;
    const float half = std::max(0.5f * (front + reach - back) + 0.5f, wheel.bigRadius + 2.5f);
    const glm::vec3 centre{wheel.position.x, ground + wheel.bigRadius, 0.5f * (back + front + reach)};
    hits_.clear();
    self_ = wheel.self;
    engine::Physics::OverlapSphere(centre, half, hits_, LaneMask(wheel.lane), {IsElement, this});
    self_ = nullptr;
    for (const engine::Collider* c : hits_) {
        const std::optional<TrackElement> element = ElementOf(*c);
        if (!element) continue;
        const Span span = ZSpan(*c);
        if (span.far < back || span.near > front + reach) continue;
        const float d = std::max(span.near - front, 0.0f);
        float& nearest = out.ahead[static_cast<std::size_t>(*element)];
        if (d >= nearest) continue;
        nearest = d;
        if (*element == TrackElement::TiltBlock) {
            const auto* block = c->gameObject().GetComponent<game::CubeCollider>();
            out.blockTilted = block && block->_onChange;
        }
    }
}

bool RoadSense::PickupNear(const WheelView& wheel, const std::vector<engine::Ref<engine::GameObject>>& pickups,
                           float behind, float ahead) {
    for (const auto& ref : pickups) {
        const engine::GameObject* pickup = ref.get();
        if (!pickup || !pickup->activeInHierarchy()) continue;
        const float dz = pickup->transform().position().z - wheel.position.z;
        if (dz >= -behind && dz <= ahead) return true;
    }
    return false;
}

}  // namespace bot
