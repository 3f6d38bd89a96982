#include "engine/core/Trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

struct TraceState {
    std::unique_ptr<std::FILE, FileCloser> out;
    bool allKinds = true;                 // no --trace-kinds: all but the excluded
    std::vector<std::string> kinds;       // explicit list when allKinds is false
    double time = 0.0;
    std::int64_t frame = 0;
    std::vector<std::pair<int, Listener>> listeners;
    int nextListenerId = 1;
    std::string line;                     // reused line buffer
};

TraceState& State() {
    static TraceState state;
    return state;
}

bool Written(const TraceState& s, std::string_view kind) {
    if (!s.out) return false;
    if (s.allKinds) return kind != kDefaultExcluded;
    return std::find(s.kinds.begin(), s.kinds.end(), kind) != s.kinds.end();
}

}  // namespace

bool Open(const std::string& path, std::string_view kinds) {
    TraceState& s = State();
    s.out.reset();
    std::FILE* f = path == "-" ? stdout : std::fopen(path.c_str(), "w");
    if (!f) {
        Log::Errorf("cannot open trace file {}", path);
        return false;
    }
    s.out.reset(f);
    s.kinds.clear();
    s.allKinds = kinds.empty();
    while (!kinds.empty()) {
        auto comma = kinds.find(',');
        std::string_view k = kinds.substr(0, comma);
        if (!k.empty()) s.kinds.emplace_back(k);
        kinds = comma == std::string_view::npos ? std::string_view{} : kinds.substr(comma + 1);
    }
    return true;
}

void Close() {
    if (State().out) std::fflush(State().out.get());
    State().out.reset();
}

bool IsOpen() { return State().out != nullptr; }

bool Wants(std::string_view kind) {
    const TraceState& s = State();
    return Written(s, kind) || !s.listeners.empty();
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
        std::fwrite(s.line.data(), 1, s.line.size(), s.out.get());
        std::fflush(s.out.get());
    }
    // A listener may remove itself; walk a copy.
    if (!s.listeners.empty()) {
        auto listeners = s.listeners;
        for (auto& [id, listener] : listeners) listener(kind, fields);
    }
}

void SetFrameInfo(double time, std::int64_t frame) {
    State().time = time;
    State().frame = frame;
}

int AddListener(Listener listener) {
    TraceState& s = State();
    s.listeners.emplace_back(s.nextListenerId, std::move(listener));
    return s.nextListenerId++;
}

void RemoveListener(int id) {
    auto& l = State().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& e) { return e.first == id; }), l.end());
}

}  // namespace engine::Trace
