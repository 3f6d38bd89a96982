/*
 * Keeps one append stream open for the object's lifetime; a null stream marks a failed open and
 * turns every later Record into a no-op.
 */
#include "engine/services/CrashReportFile.h"

#include <fmt/format.h>

#include "engine/core/WallClock.h"

namespace engine {

CrashReportFile::CrashReportFile(const std::filesystem::path& file)
    : path_(file), file_(std::fopen(file.c_str(), "a")) {
    if (!file_) Log::Warnf("cannot open crash log {}", file.string());
}

void CrashReportFile::Record(LogLevel level, std::string_view text) {
    if (!file_) return;
    fmt::print(file_.get(), "{:.3f} {} {}\n", WallClock::Now(), LogLevelName(level), text);
    std::fflush(file_.get());
}

}  // namespace engine
