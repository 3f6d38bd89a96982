#pragma once
// Engine log: levelled messages on spdlog, plus the hooks the game hangs on it.
// Errors and failed assertions are also handed to the crash-report hook, and every
// entry can be mirrored to the trace (kind "log").
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error, Assert };

std::string_view LogLevelName(LogLevel level);

namespace Log {

void Write(LogLevel level, std::string_view text);

inline void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warn(std::string_view text) { Write(LogLevel::Warn, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

template <class... Args>
void Debugf(fmt::format_string<Args...> f, Args&&... a) { Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(a)...)); }
template <class... Args>
void Infof(fmt::format_string<Args...> f, Args&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<Args>(a)...)); }
template <class... Args>
void Warnf(fmt::format_string<Args...> f, Args&&... a) { Write(LogLevel::Warn, fmt::format(f, std::forward<Args>(a)...)); }
template <class... Args>
void Errorf(fmt::format_string<Args...> f, Args&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<Args>(a)...)); }

// Logs `text` as an assertion failure when `condition` is false. Game code keeps running:
// an assertion here reports misuse, it never aborts a player's session.
void Assert(bool condition, std::string_view text);

// Lowest level written to the console (default Info; Debug when ROLL_LOG_DEBUG is set).
void SetConsoleLevel(LogLevel level);

// Receives every error and assertion (the crash-report service hangs here).
using CrashHook = std::function<void(LogLevel, std::string_view text)>;
void SetCrashHook(CrashHook hook);

// Observers see every entry at every level, after the console; tests use this to check
// exact log lines. Returns an id for RemoveObserver.
using Observer = std::function<void(LogLevel, std::string_view text)>;
int AddObserver(Observer observer);
void RemoveObserver(int id);

}  // namespace Log

// Keeps every log line written while it lives; for tests that check exact messages.
class LogCapture {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    bool Contains(LogLevel level, std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    int id_;
};

}  // namespace engine
