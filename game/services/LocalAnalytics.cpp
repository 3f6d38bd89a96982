/*
 * Records events as JSON lines in a file that is opened on the first event and rotated by size.
 * Record traces the event, has Open provide the file, calls Rotate when the line would not fit,
 * then writes and flushes. The three share out_, size_ and failed_: size_ must follow each byte
 * written, and failed_, once set, ends file output for this object while tracing goes on.
 */
#include "game/services/LocalAnalytics.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace game {
namespace {

constexpr std::string_view kTraceKind = "analytics";

// Answers true when the file cannot be opened or is empty (the seek before its start fails and the
// preset newline stays), so no stray newline is added.
bool EndsWithNewline(const std::filesystem::path& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return true;
    int last = '\n';
    if (std::fseek(in, -1, SEEK_END) == 0) last = std::fgetc(in);
    std::fclose(in);
    return last == '\n';
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::filesystem::path folder, std::string session, std::uintmax_t maxBytes)
    : folder_(std::move(folder)), session_(std::move(session)), maxBytes_(maxBytes) {}

LocalAnalytics::~LocalAnalytics() = default;

std::string LocalAnalytics::SessionAt(double time) {
    // Negative times are clamped to 0 because the value becomes unsigned. A time of 1.5 gives 1500
    // ms, so "5dc".
    const auto ms = static_cast<std::uint64_t>(std::llround(std::max(time, 0.0) * 1000.0));
    return fmt::format("{:x}", ms);
}

bool LocalAnalytics::Open() {
    if (out_) return true;
    // After a failure no new attempt is made, so the warning is not repeated for each event.
    if (failed_ || folder_.empty()) return false;
    const std::filesystem::path path = file();
    out_.reset(std::fopen(path.c_str(), "ab"));
    if (!out_) {
        failed_ = true;
        engine::Log::Warnf("LocalAnalytics: cannot open '{}' for appending: {}; events are not recorded",
                           path.string(), std::strerror(errno));
        return false;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    size_ = ec ? 0 : size;
    if (size_ > 0 && !EndsWithNewline(path)) {
        // A run killed in the middle of a line: the next event starts a line of its own.
        std::fputc('\n', out_.get());
        ++size_;
    }
    return true;
}

void LocalAnalytics::Rotate() {
    // Closed before the rename, since some systems refuse to move an open file. If the rename
    // fails, out_ stays empty, which is how Record notices.
    out_.reset();
    std::error_code ec;
    std::filesystem::rename(file(), olderFile(), ec);
    if (ec) {
        failed_ = true;
        engine::Log::Warnf("LocalAnalytics: cannot move '{}' to '{}': {}; events are not recorded",
                           file().string(), olderFile().string(), ec.message());
        return;
    }
    size_ = 0;
    Open();
}

void LocalAnalytics::Record(std::string_view name, const nlohmann::ordered_json& params, double time) {
    if (engine::Trace::Wants(kTraceKind)) {
        engine::TraceFields fields;
        fields["name"] = name;
        fields["params"] = params;
        fields["session"] = session_;
        engine::Trace::Emit(kTraceKind, fields);
    }
    if (!Open()) return;
    nlohmann::ordered_json line;
    // Milliseconds are all a reader of the file needs.
    line["time"] = std::round(time * 1000.0) / 1000.0;
    line["name"] = name;
    line["params"] = params;
    line["session"] = session_;
    // The replace handler substitutes invalid UTF-8; the default one would throw out of Record.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    // With a limit of 100 and 90 bytes held, a 10-byte line still fits and an 11-byte line
    // rotates. An empty file is never rotated, so a line longer than the limit is still written.
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        Rotate();
        if (!out_) return;
    }
    // Flushing each line hands it to the system at once, so it is not lost in the stream's buffer
    // if the process is killed.
    if (std::fwrite(text.data(), 1, text.size(), out_.get()) != text.size() || std::fflush(out_.get()) != 0) {
        failed_ = true;
        out_.reset();
        engine::Log::Warnf("LocalAnalytics: cannot write to '{}': {}; events are not recorded", file().string(),
                           std::strerror(errno));
        return;
    }
    size_ += text.size();
}

}  // namespace game
