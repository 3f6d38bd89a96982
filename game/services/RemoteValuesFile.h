#pragma once
// The local remote-configuration service's published values: a JSON file that a designer
// or tester writes (--remote-config FILE, or remote_config.json in the user data folder).
//   {"latency": 0.5, "answer": "ok", "values": {"Ad_Cfg_V6": {...}, "and_store_ShowNativeAd": false}}
// `latency` (seconds, optional) is how long the fetch takes; `answer` (optional: "ok",
// "failed", "throttled", "pending") plays the service's failures; `values` maps keys to
// texts, numbers, booleans or JSON objects and lists (kept as their JSON text).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/RemoteFetchAnswer.h"

namespace game {

struct RemoteValuesFile {
    RemoteFetchAnswer answer;
    std::optional<double> latency;  // absent: the service's own latency
};

// Reads `text` (the content of the file named `name`). A text that is not a JSON object,
// or a member of the wrong kind, gives a failed answer whose detail names `name`, the line
// and column or the member, and the problem.
RemoteValuesFile ParseRemoteValues(std::string_view text, std::string_view name);

// Reads the file; a file that is missing or unreadable gives a failed answer naming it.
RemoteValuesFile ReadRemoteValuesFile(const std::filesystem::path& file);

}  // namespace game
