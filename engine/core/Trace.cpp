#include "engine/core/Trace.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine::Trace {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f && f != stdout) std::fclose(f);
    }
};

struct ListenerEntry {
    int id = 0;                      // 0 once removed
    std::vector<std::string> kinds;  // empty: every kind
    Listener listener;
};

struct TraceState {
    std::unique_ptr<std::FILE, FileCloser> out;
    std::string path;                     // as given to Open, for messages
    std::string writeProblem;             // set by the first failed write
    bool allKinds = true;                 // no --trace-kinds: all but the excluded
    std::vector<std::string> kinds;       // explicit list when allKinds is false
    double time = 0.0;
    std::int64_t frame = 0;
    std::vector<std::unique_ptr<ListenerEntry>> listeners;  // stable while one is called
    int nextListenerId = 1;
    int emitting = 0;                     // Emit calls under way (listeners may emit)
    std::string line;                     // reused line buffer
};

// "a,b,,c" -> {"a", "b", "c"}.
std::vector<std::string> SplitKinds(std::string_view kinds) {
    std::vector<std::string> out;
    while (!kinds.empty()) {
        auto comma = kinds.find(',');
        std::string_view k = kinds.substr(0, comma);
        if (!k.empty()) out.emplace_back(k);
        kinds = comma == std::string_view::npos ? std::string_view{} : kinds.substr(comma + 1);
    }
    return out;
}

bool Hears(const ListenerEntry& e, std::string_view kind) {
    return e.id != 0 && (e.kinds.empty() || std::find(e.kinds.begin(), e.kinds.end(), kind) != e.kinds.end());
}

TraceState& State() {
    static TraceState state;
    return state;
}

bool Written(const TraceState& s, std::string_view kind) {
    if (!s.out || !s.writeProblem.empty()) return false;
    if (s.allKinds) return kind != kDefaultExcluded;
    return std::find(s.kinds.begin(), s.kinds.end(), kind) != s.kinds.end();
}

// Records the first failed write and logs it; the log line itself is not written, as the
// problem is already set when the log's own trace entry goes out.
void WriteFailed(TraceState& s, int error) {
    if (!s.writeProblem.empty()) return;
    const std::string where = s.path == "-" ? "standard output" : "'" + s.path + "'";
    s.writeProblem = "cannot write the trace to " + where + ": " + std::strerror(error);
    Log::Errorf("{}", s.writeProblem);
}

}  // namespace

bool Open(const std::string& path, std::string_view kinds) {
    TraceState& s = State();
    s.out.reset();
    s.path = path;
    s.writeProblem.clear();
    errno = 0;
    std::FILE* f = path == "-" ? stdout : std::fopen(path.c_str(), "w");
    if (!f) {
        WriteFailed(s, errno != 0 ? errno : EIO);
        return false;
    }
    s.out.reset(f);
    s.allKinds = kinds.empty();
    s.kinds = SplitKinds(kinds);
    return true;
}

bool Close() {
    TraceState& s = State();
    if (s.out) {
        std::FILE* f = s.out.release();
        errno = 0;
        // A file on a full disk may fail only when its last buffer goes out, at the close.
        const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
        const int flushError = errno;
        const bool closed = f == stdout || std::fclose(f) == 0;
        const int closeError = errno;
        if (!flushed || !closed) WriteFailed(s, flushError != 0 ? flushError : closeError != 0 ? closeError : EIO);
    }
    return s.writeProblem.empty();
}

const std::string& WriteProblem() { return State().writeProblem; }

bool IsOpen() { return State().out != nullptr; }

bool Wants(std::string_view kind) {
    const TraceState& s = State();
    if (Written(s, kind)) return true;
    return std::any_of(s.listeners.begin(), s.listeners.end(), [kind](const auto& e) { return Hears(*e, kind); });
}

void Emit(std::string_view kind, const TraceFields& fields) {
    TraceState& s = State();
    if (Written(s, kind)) {
        TraceFields entry;
        // Microsecond resolution keeps the lines short and free of summation noise.
        entry["t"] = std::round(s.time * 1e6) / 1e6;
        entry["f"] = s.frame;
        entry["kind"] = kind;
        for (auto it = fields.begin(); it != fields.end(); ++it) entry[it.key()] = it.value();
        s.line = entry.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        s.line += '\n';
        errno = 0;
        if (std::fwrite(s.line.data(), 1, s.line.size(), s.out.get()) != s.line.size() ||
            std::fflush(s.out.get()) != 0) {
            WriteFailed(s, errno != 0 ? errno : EIO);
        }
    }
    // Listeners may add and remove listeners: those added now hear the next entry, those
    // removed now are skipped, and the list is tidied once no Emit is under way.
    ++s.emitting;
    const std::size_t n = s.listeners.size();
    for (std::size_t i = 0; i < n; ++i) {
        ListenerEntry& e = *s.listeners[i];
        if (Hears(e, kind) && e.listener) e.listener(kind, fields);
    }
    if (--s.emitting == 0) std::erase_if(s.listeners, [](const auto& e) { return e->id == 0; });
}

void SetFrameInfo(double time, std::int64_t frame) {
    State().time = time;
    State().frame = frame;
}

int AddListener(Listener listener, std::string_view kinds) {
    TraceState& s = State();
    s.listeners.push_back(std::make_unique<ListenerEntry>(ListenerEntry{s.nextListenerId, SplitKinds(kinds), std::move(listener)}));
    return s.nextListenerId++;
}

void RemoveListener(int id) {
    TraceState& s = State();
    for (auto& e : s.listeners) {
        if (e->id == id) e->id = 0;
    }
    if (s.emitting == 0) std::erase_if(s.listeners, [](const auto& e) { return e->id == 0; });
}

}  // namespace engine::Trace
