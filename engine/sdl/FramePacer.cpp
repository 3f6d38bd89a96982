/*
 * Times frames on SDL's performance counter; Wait holds the frame until its period is over and
 * then moves last_, the start point SinceLast measures from.
 */
#include "engine/sdl/FramePacer.h"

#include <SDL.h>

namespace engine {

FramePacer::FramePacer()
    : last_(SDL_GetPerformanceCounter()), frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double FramePacer::SinceLast() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - last_) / frequency_;
}

double FramePacer::Wait(int framesPerSecond) {
    if (framesPerSecond > 0) {
        const double period = 1.0 / framesPerSecond;
        // At 60 frames a second with 10 ms used, 6.67 ms remain: SDL_Delay gets 5 and the loop
        // spins out the rest.
        double elapsed = SinceLast();
        // Sleep most of the remaining time, then spin the last millisecond for accuracy.
        if (period - elapsed > 0.002) SDL_Delay(static_cast<Uint32>((period - elapsed - 0.001) * 1000.0));
        while ((elapsed = SinceLast()) < period) {
        }
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last_) / frequency_;
    last_ = now;
    return dt;
}

}  // namespace engine
