/*
 * Looks for a wheel on the entering object or its parents and ignores colliders that have none.
 */
#include "game/track/AccelerateCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/wheels/WheelControl.h"

namespace game {

void AccelerateCollider::OnTriggerEnter(engine::Collider& other) {
    if (WheelControl* wheel = other.gameObject().GetComponentInParent<WheelControl>()) wheel->EndPosAcceleration();
}

}  // namespace game
