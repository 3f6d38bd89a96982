#include "engine/core/Random.h"

namespace engine::Random {
namespace {

// xoshiro256** seeded through splitmix64: small, fast and the same on every platform
// (std:: distributions are not, so the ranges below are computed here).
struct Generator {
    std::uint64_t s[4] = {};

    static std::uint64_t SplitMix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void Seed(std::uint64_t seed) {
        for (auto& v : s) v = SplitMix(seed);
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
    Generator() { Seed(1); }
};

Generator& Gen() {
    static Generator g;
    return g;
}

}  // namespace

void InitState(std::uint64_t seed) { Gen().Seed(seed); }

std::uint64_t Next() { return Gen().Next(); }

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift on the top 32 bits (span is at most 2^32): no modulo bias worth
    // speaking of for game draws, and no division.
    const std::uint64_t pick = ((Next() >> 32) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine::Random
