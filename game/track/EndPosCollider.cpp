#include "game/track/EndPosCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/wheels/WheelControl.h"

namespace game {

void EndPosCollider::OnCollisionEnter(engine::Collision& collision) {
    // The body that touched us; a collider without one is static scenery.
    engine::Rigidbody* body = collision.rigidbody();
    if (!body) return;
    if (WheelControl* wheel = body->GetComponent<WheelControl>()) wheel->OnEnePos();
}

}  // namespace game
