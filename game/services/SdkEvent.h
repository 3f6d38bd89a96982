#pragma once
// What the platform's services report back to the game (remote configuration ready or
// failed, the second analytics framework ready, a remote fetch done, attribution data,
// deep links, the install referrer, the tracking-permission answer, the sign-in state),
// as one small record.
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

enum class SdkEventKind {
    RemoteConfigReady,    // the remote-configuration framework is ready
    RemoteConfigFailed,   // ... could not start
    Analytics2Ready,      // the second analytics framework is ready
    RemoteConfigFetched,  // a fetch of the remote values ended (`ok`: it succeeded)
    Attribution,          // the attribution service's data (`data`)
    DeepLink,             // the app was opened through a link (`text`: the link)
    Referrer,             // the install referrer (`text`: the referrer string)
    TrackingAnswer,       // the player answered the tracking-permission request (`ok`: allowed)
    SignInState,          // the social-network sign-in changed (`ok`: the player is signed in)
};

struct SdkEvent {
    SdkEventKind kind = SdkEventKind::RemoteConfigReady;
    bool ok = true;
    std::string text;
    std::map<std::string, std::string> data;
};

// The event's name in scripts and in the trace: "remote_config_ready", "deep_link", ...
std::string_view SdkEventName(SdkEventKind kind);
// The kind named `name`, or nothing.
std::optional<SdkEventKind> SdkEventFromName(std::string_view name);
// Every name, in the enumeration's order (for messages).
std::span<const std::string_view> SdkEventNames();

// The trace fields of a delivered event: {"op": "event", "name": NAME} and what it carries.
nlohmann::ordered_json SdkEventFields(const SdkEvent& event);

}  // namespace game
