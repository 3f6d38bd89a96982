#pragma once
// BotRandom: the bot's own random numbers (splitmix64), seeded from the run's seed, so a
// random bot replays the same presses for the same seed without drawing from the game's
// generator (the AI and the names stay the same whichever policy plays).
#include <cstdint>

namespace bot {

class BotRandom {
public:
    explicit BotRandom(std::uint64_t seed) : state_(seed ^ 0x5851F42D4C957F2Dull) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    double Range(double lo, double hi) { return lo + (hi - lo) * (static_cast<double>(Next() >> 11) * 0x1.0p-53); }

private:
    std::uint64_t state_;
};

}  // namespace bot
