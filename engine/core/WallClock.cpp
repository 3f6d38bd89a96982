/*
 * Serves seconds since 1970 from the system clock or, once SetSimulated has run, from a stored
 * value that moves only through Advance or another SetSimulated.
 */
#include "engine/core/WallClock.h"

#include <chrono>

namespace engine::WallClock {
namespace {
bool simulated = false;
double simulatedNow = 0.0;
}  // namespace

double Now() {
    if (simulated) return simulatedNow;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void SetSimulated(double secondsSince1970) {
    simulated = true;
    simulatedNow = secondsSince1970;
}

void SetReal() { simulated = false; }

bool IsSimulated() { return simulated; }

void Advance(double seconds) {
    // Real time ignores the call.
    if (simulated) simulatedNow += seconds;
}

}  // namespace engine::WallClock
