// Child process of the durability test: prefs_writer <database>
// Opens the database and then, forever (until killed), stores "counter" = previous + 1
// and, once SetInt has returned, writes the value as one line to standard output. A line
// on the pipe therefore means "this value was committed".
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace {

// A safety stop, should the parent never kill us (a runaway child must not fill the disk).
constexpr int kMaxWrites = 2'000'000;

bool WriteLine(int value) {
    std::string line = std::to_string(value) + "\n";
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_writer <database>\n");
        return 64;
    }
    engine::LogCapture log;  // an error while writing means the value was not committed
    if (!engine::Prefs::Open(argv[1])) return 2;
    if (log.Count(engine::LogLevel::Error) != 0) return 3;  // the database was moved aside
    int value = engine::Prefs::GetInt("counter", 0);
    for (int i = 0; i < kMaxWrites; ++i) {
        ++value;
        engine::Prefs::SetInt("counter", value);
        if (log.Count(engine::LogLevel::Error) != 0) return 4;
        if (!WriteLine(value)) return 5;  // the parent went away
    }
    return 0;
}
