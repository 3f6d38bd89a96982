#pragma once
// The local crash-report service: every error and failed assertion of the log is
// appended, one line each with its wall-clock time, to a file in the user data folder.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

class CrashReportFile {
public:
    // Opens `file` for appending (creating it if needed). Logs a warning and records
    // nothing if it cannot be opened.
    explicit CrashReportFile(const std::filesystem::path& file);

    // Appends one report: "<unix seconds> <level> <text>", flushed at once so that a
    // crash right after keeps it.
    void Record(LogLevel level, std::string_view text);

    const std::filesystem::path& path() const { return path_; }

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::filesystem::path path_;
    std::unique_ptr<std::FILE, Closer> file_;
};

}  // namespace engine
