/*
 * Offers each log entry to the console first, then to the trace, the observers and, for errors and
 * assertions, the crash hook. All of these hang on one shared LogState, which Write walks in that
 * order and the setters change. LogCapture is an observer tied to the lifetime of its object; it
 * copies what it is given so that tests can compare exact lines.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/Trace.h"

namespace engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
        case LogLevel::Assert: return "assert";
    }
    return "info";
}

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    Log::CrashHook crashHook;
    std::vector<std::pair<int, Log::Observer>> observers;
    int nextObserverId = 1;
    bool writing = false;  // a hook that logs again must not recurse forever

    LogState() {
        // Log lines go to standard error so that "--trace -" keeps standard output clean.
        console = spdlog::stderr_color_st("roll");
        console->set_pattern("[%^%l%$] %v");
        console->set_level(std::getenv("ROLL_LOG_DEBUG") ? spdlog::level::debug : spdlog::level::info);
    }
};

LogState& State() {
    // Built on the first call, so logging already works while other files' statics are still being
    // initialised.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warn: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        case LogLevel::Assert: return spdlog::level::critical;
    }
    return spdlog::level::info;
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // The text is passed as an argument, not as the format string, so braces in a message print as
    // they are.
    s.console->log(ToSpd(level), "{}", text);
    // An entry logged from inside the trace, an observer or the crash hook stops here: it has been
    // offered to the console but reaches no observer, LogCapture included.
    if (s.writing) return;
    s.writing = true;
    if (level != LogLevel::Debug && Trace::Wants("log")) {
        Trace::Emit("log", {{"level", LogLevelName(level)}, {"text", text}});
    }
    for (auto& [id, observer] : s.observers) observer(level, text);
    // Runs last, so observers have already seen the entry when the hook gets it.
    if ((level == LogLevel::Error || level == LogLevel::Assert) && s.crashHook) s.crashHook(level, text);
    s.writing = false;
}

void Assert(bool condition, std::string_view text) {
    if (!condition) Write(LogLevel::Assert, text);
}

// Moves the console threshold only; observers still receive every level.
void SetConsoleLevel(LogLevel level) { State().console->set_level(ToSpd(level)); }

void SetCrashHook(CrashHook hook) { State().crashHook = std::move(hook); }

int AddObserver(Observer observer) {
    LogState& s = State();
    s.observers.emplace_back(s.nextObserverId, std::move(observer));
    // Returns the id just stored, then advances: the first observer gets 1, the next 2, and
    // removal never frees an id for reuse.
    return s.nextObserverId++;
}

void RemoveObserver(int id) {
    auto& obs = State().observers;
    obs.erase(std::remove_if(obs.begin(), obs.end(), [id](const auto& o) { return o.first == id; }), obs.end());
}

}  // namespace Log

// The observer holds `this`, so the object must stay where it was built. entries_ is declared
// before id_ and therefore exists before the observer can be called.
LogCapture::LogCapture()
    : id_(Log::AddObserver([this](LogLevel level, std::string_view text) {
          entries_.push_back({level, std::string(text)});
      })) {}

LogCapture::~LogCapture() { Log::RemoveObserver(id_); }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.level == level && e.text == text; });
}

std::size_t LogCapture::Count(LogLevel level) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.level == level; }));
}

}  // namespace engine
