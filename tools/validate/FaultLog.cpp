/*
 * Collects fault lines from two sources: direct Add calls, and log messages that an observer picks
 * up while Capture runs a check. Both end in AddLine, which drops repeats. The observer holds this
 * object's address, so it is removed in the destructor and the class cannot be copied.
 */
#include "tools/validate/FaultLog.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace validate {

FaultLog::FaultLog() {
    observer_ = engine::Log::AddObserver([this](engine::LogLevel level, std::string_view text) {
        if (!inCapture_ || level == engine::LogLevel::Debug || level == engine::LogLevel::Info) return;
        if (text.starts_with("data/")) {
            AddLine(std::string(text));
        } else {
            AddLine(fmt::format("{}: {}", capturing_, text));
        }
    });
}

FaultLog::~FaultLog() { engine::Log::RemoveObserver(observer_); }

void FaultLog::Add(std::string_view file, std::string_view position, std::string_view problem) {
    if (position.empty()) {
        AddLine(fmt::format("{}: {}", file, problem));
    } else {
        AddLine(fmt::format("{}: {}: {}", file, position, problem));
    }
}

std::size_t FaultLog::Capture(std::string_view file, const std::function<void()>& check) {
    const std::size_t before = lines_.size();
    // The previous name and flag are put back after the check, so captures can nest.
    const bool outer = inCapture_;
    const std::string previous = capturing_;
    capturing_ = std::string(file);
    inCapture_ = true;
    check();
    inCapture_ = outer;
    capturing_ = previous;
    // A message already in the log adds no line and is not counted.
    return lines_.size() - before;
}

void FaultLog::AddLine(std::string line) {
    if (seen_.contains(line)) return;
    seen_.insert(line);
    lines_.push_back(std::move(line));
}

std::string DataFile(std::string_view resourcePath) { return fmt::format("data/{}.json", resourcePath); }

}  // namespace validate
