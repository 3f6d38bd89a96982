#pragma once
// The local analytics service: every event that reaches it is written to the trace (kind
// "analytics") and appended as one JSON line {"time", "name", "params", "session"} to
// analytics.jsonl in the user data folder. When the next line would take the file past its
// size limit, the file becomes analytics.1.jsonl (replacing an older one) and a new one is
// begun, so the two never hold much more than twice the limit. A line cut short by a killed
// run is left as it is; the next event starts on a line of its own.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

class LocalAnalytics {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";
    static constexpr std::string_view kOlderFileName = "analytics.1.jsonl";
    // About four thousand races of events per file.
    static constexpr std::uintmax_t kDefaultMaxBytes = 1024 * 1024;

    // `folder` empty: events only go to the trace. `session` names this run in every line.
    LocalAnalytics(std::filesystem::path folder, std::string session, std::uintmax_t maxBytes = kDefaultMaxBytes);
    ~LocalAnalytics();
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    // Records one event at wall-clock time `time` (seconds since 1970).
    void Record(std::string_view name, const nlohmann::ordered_json& params, double time);

    // A session name for a run starting at `time`: its milliseconds since 1970 in hex.
    static std::string SessionAt(double time);

    const std::string& session() const { return session_; }
    std::filesystem::path file() const { return folder_.empty() ? folder_ : folder_ / kFileName; }
    std::filesystem::path olderFile() const { return folder_.empty() ? folder_ : folder_ / kOlderFileName; }

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    bool Open();
    void Rotate();

    std::filesystem::path folder_;
    std::string session_;
    std::uintmax_t maxBytes_;
    std::unique_ptr<std::FILE, Closer> out_;
    std::uintmax_t size_ = 0;  // bytes in the current file
    bool failed_ = false;      // a problem was logged; nothing more is written
};

}  // namespace game
