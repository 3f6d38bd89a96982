#include "app/ProcessClock.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#if defined(__linux__)
#include <ctime>
#include <unistd.h>
#endif

namespace app {
namespace {

// When the process started, in seconds of the boot clock; < 0 when unknown. The kernel keeps
// it in clock ticks (10 ms on most systems) as field 22 of /proc/self/stat, after the
// program name in parentheses (which may itself hold spaces and parentheses).
double StartOnBootClock() {
#if defined(__linux__)
    std::ifstream file("/proc/self/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // After the name: state (3), ppid (4), ... starttime (22).
    for (int index = 3; index <= 22; ++index) {
        if (!(fields >> field)) return -1.0;
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    if (ticks <= 0) return -1.0;
    unsigned long long started = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), started);
    if (error != std::errc() || end != field.data() + field.size()) return -1.0;
    return static_cast<double>(started) / static_cast<double>(ticks);
#else
    return -1.0;
#endif
}

double BootClockNow() {
#if defined(__linux__)
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#else
    return -1.0;
#endif
}

}  // namespace

double SecondsSinceProcessStart() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point firstCall = Clock::now();
    static const double start = StartOnBootClock();
    if (start >= 0.0) {
        const double now = BootClockNow();
        if (now >= start) return now - start;
    }
    return std::chrono::duration<double>(Clock::now() - firstCall).count();
}

}  // namespace app
