/*
 * Builds one "track" trace entry from a wheel's state at the moment of the call and emits it.
 * Positions and velocities are rounded on the way in, while the caller's extra numbers are written
 * as given.
 */
#include "game/track/TrackTrace.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/Rigidbody.h"
#include "game/wheels/WheelControl.h"

namespace game {

namespace {

engine::TraceFields Vec(const glm::vec3& v) {
    // Rounded to the millimetre so that traces stay short and readable.
    auto r = [](float x) { return std::round(static_cast<double>(x) * 1000.0) / 1000.0; };
    // Rounding is done in double, so 1.23456 becomes 1.235 without the stray digits a float would
    // bring.
    return engine::TraceFields::array({r(v.x), r(v.y), r(v.z)});
}

}  // namespace

void TrackTrace(std::string_view element, std::string_view event, const WheelControl* wheel,
                std::initializer_list<std::pair<std::string_view, double>> extra) {
    if (!engine::Trace::Wants("track")) return;
    engine::TraceFields fields;
    fields["element"] = std::string(element);
    fields["event"] = std::string(event);
    fields["lane"] = wheel ? wheel->runWayNumber : -1;
    if (wheel) {
        if (const auto* body = wheel->GetComponent<engine::Rigidbody>()) {
            fields["pos"] = Vec(body->position());
            fields["vel"] = Vec(body->velocity());
        } else {
            fields["pos"] = Vec(wheel->transform().position());
        }
    }
    // Extras are assigned last, so one that reuses a key such as "pos" replaces the value set
    // above.
    for (const auto& [key, value] : extra) fields[std::string(key)] = value;
    engine::Trace::Emit("track", fields);
}

}  // namespace game
