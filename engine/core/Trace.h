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
// every kind except "msg_all". Returns false when the file cannot be opened (WriteProblem
// says why, and it is logged).
bool Open(const std::string& path, std::string_view kinds = {});
// Flushes and closes the file; false when a line could not be written (see WriteProblem).
bool Close();
bool IsOpen();

// "" while every line went out; after the first line that could not be written (a full
// disk, a closed pipe), or an Open that failed, the message naming the file and the
// system's reason, logged once.
// Nothing more is written then: a trace with a gap would mislead whoever reads it.
const std::string& WriteProblem();

// Whether an entry of `kind` would be written; callers test this before building fields.
bool Wants(std::string_view kind);

// Writes one line: t, f, kind, then `fields` in their order. Flushed at once so that a
// killed run leaves a readable trace.
void Emit(std::string_view kind, const TraceFields& fields);

// The frame loop stamps every entry with the simulated time and the frame number.
void SetFrameInfo(double time, std::int64_t frame);

// Listeners see the emitted entries of the kinds they ask for (a comma list; empty: every
// kind), also for kinds that are not written; the script runner and the bots wait on them.
// Entries of kinds nobody writes or listens to are not even built (see Wants), so a
// listener should ask only for what it reads. Returns an id for RemoveListener; a listener
// removed while an entry goes out (by itself or another) hears nothing more.
using Listener = std::function<void(std::string_view kind, const TraceFields& fields)>;
int AddListener(Listener listener, std::string_view kinds = {});
void RemoveListener(int id);

}  // namespace Trace
}  // namespace engine
