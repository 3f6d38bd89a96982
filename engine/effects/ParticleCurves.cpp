/*
 * Samples keyed colours and multipliers at a moment of a particle's life, both through one
 * template.
 */
#include "engine/effects/ParticleCurves.h"

#include <glm/common.hpp>

namespace engine {
namespace {

template <class Key, class Value, class Get>
Value Piecewise(const std::vector<Key>& keys, float t, Value none, Get get) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        if (t <= b.time) {
            const Key& a = keys[i - 1];
            const float span = b.time - a.time;
            // Keys 1 at time 0 and 3 at 0.5 give f = 0.5 and the value 2 at t = 0.25. Two keys at
            // the same time make a step: the earlier one holds up to that time.
            const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
            return glm::mix(get(a), get(b), f);
        }
    }
    return get(keys.back());
}

}  // namespace

glm::vec4 ColorGradient::Evaluate(float t) const {
    return Piecewise(keys, t, glm::vec4(1.0f), [](const ColorKey& k) { return k.color; });
}

float LifeCurve::Evaluate(float t) const {
    return Piecewise(keys, t, 1.0f, [](const CurveKey& k) { return k.value; });
}

}  // namespace engine
