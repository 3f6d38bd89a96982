#pragma once
// The run trace: one JSON object per line ({"t":..,"f":..,"kind":..,...}) describing what
// a headless run did, for QA, bots and determinism checks. Off until Open is called.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using TraceFields = nlohmann::ordered_json;

namespace Trace {

// Kinds written when --trace-kinds is not given: everything except per-step messages.
inline constexpr std::string_view kDefaultExcluded = "msg_all";

// Starts writing to `path` ("-" = standard output). `kinds` is a comma list; empty means
// every kind except "msg_all". Returns false (and logs) when the file cannot be opened.
bool Open(const std::string& path, std::string_view kinds = {});
void Close();
bool IsOpen();

// Whether an entry of `kind` would be written; callers test this before building fields.
bool Wants(std::string_view kind);

// Writes one line: t, f, kind, then `fields` in their order. Flushed at once so that a
// killed run leaves a readable trace.
void Emit(std::string_view kind, const TraceFields& fields);

// The frame loop stamps every entry with the simulated time and the frame number.
void SetFrameInfo(double time, std::int64_t frame);

// Listeners see every emitted entry, also for kinds that are not written; the script
// runner waits on them. Returns an id for RemoveListener.
using Listener = std::function<void(std::string_view kind, const TraceFields& fields)>;
int AddListener(Listener listener);
void RemoveListener(int id);

}  // namespace Trace
}  // namespace engine
