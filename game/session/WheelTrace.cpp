#include "game/session/WheelTrace.h"

#include <cmath>

#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/GameControl.h"
#include "game/wheels/WheelPlayer.h"

namespace session {
namespace {

// Millimetres, as the track entries give them, so that the two kinds compare directly.
double Round(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; }

engine::TraceFields Vec(const glm::vec3& v) { return engine::TraceFields::array({Round(v.x), Round(v.y), Round(v.z)}); }

}  // namespace

void WheelTrace::FixedUpdate() {
    ++steps_;
    if (!engine::Trace::Wants("wheel")) return;
    const game::GameControl* gc = game::GameControl::inst();
    const game::WheelControl* wheel = gc ? gc->_wheel : nullptr;
    const engine::Rigidbody* body = wheel ? wheel->_rigidBody.get() : nullptr;
    if (!body) return;
    engine::TraceFields fields;
    fields["step"] = steps_;
    fields["pos"] = Vec(body->position());
    fields["vel"] = Vec(body->velocity());
    fields["drag"] = static_cast<double>(body->drag);
    fields["constraints"] = body->constraints;
    fields["state"] = wheel->_wheelState == game::WheelState::MAX ? "MAX" : "MIN";
    if (const engine::SphereCollider* collider = wheel->_collider.get()) {
        fields["radius"] = Round(collider->radius);
    }
    // Where the opponents are along the track, so a balance run can see who gains where.
    engine::TraceFields others = engine::TraceFields::array();
    for (const game::WheelControl* other : gc->_lstAllGamePlayer) {
        if (other == wheel || !other || !other->_rigidBody) continue;
        others.push_back(Round(other->_rigidBody->position().z));
    }
    fields["others_z"] = std::move(others);
    engine::Trace::Emit("wheel", fields);
}

}  // namespace session
