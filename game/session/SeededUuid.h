#pragma once
// The device id a headless run stores in a fresh profile: a version-4 style id drawn from the
// run's seed instead of the system's random source, so that a seed replays the same trace.
#include <cstdint>
#include <string>

namespace session {

std::string SeededUuid(std::uint64_t seed);

}  // namespace session
