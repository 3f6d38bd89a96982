/*
 * Maps event kinds to their script names and back, and builds the trace record of an event. One
 * name table serves both directions, indexed by the enumeration's value.
 */
#include "game/services/SdkEvent.h"

#include <array>

namespace game {
namespace {

// The order must match SdkEventKind: "deep_link" is at index 5 because DeepLink has the value 5. A
// new kind needs its name at the same position and a larger array size.
constexpr std::array<std::string_view, 9> kNames = {
    "remote_config_ready", "remote_config_failed", "analytics2_ready", "remote_config_fetched",
    "attribution",         "deep_link",            "referrer",         "tracking_answer",
    "sign_in_state",
};

}  // namespace

// at() throws std::out_of_range for a value beyond the table.
std::string_view SdkEventName(SdkEventKind kind) { return kNames.at(static_cast<std::size_t>(kind)); }

std::optional<SdkEventKind> SdkEventFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<SdkEventKind>(i);
    }
    return std::nullopt;
}

std::span<const std::string_view> SdkEventNames() { return kNames; }

// Each kind writes only the members that have a meaning for it; kinds without a payload, such as
// Analytics2Ready, keep just "op" and "name".
nlohmann::ordered_json SdkEventFields(const SdkEvent& event) {
    nlohmann::ordered_json f;
    f["op"] = "event";
    f["name"] = SdkEventName(event.kind);
    switch (event.kind) {
        case SdkEventKind::RemoteConfigFetched:
            f["ok"] = event.ok;
            // The keys published (their values can be long texts); why a fetch failed.
            if (!event.data.empty()) {
                auto& keys = f["keys"] = nlohmann::ordered_json::array();
                for (const auto& [key, value] : event.data) keys.push_back(key);
            }
            if (!event.ok && !event.text.empty()) f["reason"] = event.text;
            break;
        case SdkEventKind::TrackingAnswer: f["allowed"] = event.ok; break;
        case SdkEventKind::SignInState: f["signed_in"] = event.ok; break;
        case SdkEventKind::DeepLink: f["url"] = event.text; break;
        case SdkEventKind::Referrer: f["referrer"] = event.text; break;
        case SdkEventKind::Attribution: f["data"] = event.data; break;
        default: break;
    }
    return f;
}

}  // namespace game
