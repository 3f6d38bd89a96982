#pragma once
// Reads a curve over normalised time from template data: a list of [time, value] keys with
// times in 0..1, ascending, e.g. "ani": [[0, 0], [0.6, 0.2], [1, 1]]. An empty list is the
// constant 1.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/effects/ParticleCurves.h"

namespace game {

// Stores the curve in `out`, or returns false with `problem` in words (out unchanged).
bool ReadLifeCurve(const nlohmann::json& json, engine::LifeCurve& out, std::string& problem);

}  // namespace game
