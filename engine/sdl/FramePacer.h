#pragma once
// FramePacer: measures real frame time and waits so frames come no faster than the cap.
#include <cstdint>

namespace engine {

class FramePacer {
public:
    FramePacer();
    // Waits until 1/framesPerSecond has passed since the previous call (no wait when
    // framesPerSecond <= 0), then returns the seconds since the previous call.
    double Wait(int framesPerSecond);
    // Seconds of work since the last Wait returned (for frame-time figures).
    double SinceLast() const;

private:
    std::uint64_t last_;
    double frequency_;
};

}  // namespace engine
