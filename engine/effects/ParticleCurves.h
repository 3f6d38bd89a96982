#pragma once
// The value types of particle settings: a random range, a colour gradient and a curve
// over a particle's life (0 at birth, 1 at death), both piecewise linear between keys.
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// A value drawn uniformly from [min, max] (min == max: a constant).
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float value) : min(value), max(value) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ColorKey {
    float time = 0.0f;  // 0..1 of the particle's life
    glm::vec4 color{1.0f};
};

// Colour over life; no keys means white (the start colour is kept).
struct ColorGradient {
    std::vector<ColorKey> keys;  // ascending time
    glm::vec4 Evaluate(float t) const;
};

struct CurveKey {
    float time = 0.0f;  // 0..1 of the particle's life
    float value = 1.0f;
};

// A multiplier over life; no keys means 1.
struct LifeCurve {
    std::vector<CurveKey> keys;  // ascending time
    float Evaluate(float t) const;
};

}  // namespace engine
