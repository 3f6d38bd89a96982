#pragma once
// The game's one source of randomness (AI draws, names, prizes), seeded per run so that
// a seed and an input script replay the same game. Integer ranges exclude the upper bound,
// float ranges include both bounds, as game code written against a common engine expects.
#include <cstdint>

namespace engine::Random {

void InitState(std::uint64_t seed);

// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Uniform float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// Uniform float in [0, 1].
float Value();
// Next raw 64-bit value (for seeding sub-generators).
std::uint64_t Next();

}  // namespace engine::Random
