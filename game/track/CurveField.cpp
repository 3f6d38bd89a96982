/*
 * Checks and converts the keys one by one, and stops at the first bad one with a message that
 * gives its index.
 */
#include "game/track/CurveField.h"

#include <fmt/format.h>

#include "engine/core/FieldCodec.h"

namespace game {

bool ReadLifeCurve(const nlohmann::json& json, engine::LifeCurve& out, std::string& problem) {
    if (!json.is_array()) {
        problem = "expects an array of [time, value] keys, got " + engine::field::Describe(json);
        return false;
    }
    // Keys are gathered in a local curve and moved to the caller only at the end, so a failure
    // halfway leaves out untouched.
    engine::LifeCurve curve;
    curve.keys.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto& key = json[i];
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
            problem = fmt::format("[{}] expects [time, value], got {}", i, engine::field::Describe(key));
            return false;
        }
        const float time = key[0].get<float>();
        // Equal times pass: 0, 0.6, 0.6 is accepted, while 0, 0.6, 0.5 fails at [2].
        if (time < 0.0f || time > 1.0f || (i > 0 && time < curve.keys.back().time)) {
            problem = fmt::format("[{}] time {} must be within 0..1 and not below the key before", i, time);
            return false;
        }
        curve.keys.push_back({time, key[1].get<float>()});
    }
    out = std::move(curve);
    return true;
}

}  // namespace game
