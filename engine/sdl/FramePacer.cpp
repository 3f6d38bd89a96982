#include "engine/sdl/FramePacer.h"

#include <chrono>
#include <thread>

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
        // Sleep the remaining time (the system's sleep wakes within a fraction of a
        // millisecond); a wake-up that comes early sleeps again for the rest. Never spins,
        // so a quiet frame costs no CPU while it waits.
        for (double left = period - SinceLast(); left > 0.0; left = period - SinceLast()) {
            std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last_) / frequency_;
    last_ = now;
    return dt;
}

}  // namespace engine
