#pragma once
// A headless input script: a JSON array of steps run in order (waits, pointer presses,
// taps and clicks on UI objects, device and lifecycle events, clock jumps, the race's start signal, events of the SDK
// layer, the ad service's next answers, waits for trace events). Read and checked
// whole before the run starts, so a typo fails at once with the file and the step.
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/SdkEvent.h"

namespace session {

struct ScriptStep {
    enum class Op {
        Wait,          // {"wait": seconds}
        WaitFor,       // {"wait_for": "window_open:FINISH", "timeout": seconds}; also "track:SandCollider:exit:0"
        Press,         // {"do": "press"}
        Release,       // {"do": "release"}
        Back,          // {"do": "back"}
        Pause,         // {"do": "pause"}
        Resume,        // {"do": "resume"}
        FocusLost,     // {"do": "focus_lost"}
        FocusGained,   // {"do": "focus_gained"}
        Quit,          // {"do": "quit"}
        AdvanceClock,  // {"do": "advance_clock", "seconds": 3600}
        Start,         // {"do": "start", "grade": 0}: the race's start signal
        Retry,         // {"do": "retry"}: the race window's restart button (the same track again)
        SdkEvent,      // {"do": "sdk_event", "name": "deep_link", "url": "..."}: an event of the SDK layer
        Tap,           // {"do": "tap", "target": "SettingWindow/frmBtn/barSound"}: press and release on it
        Click,         // {"do": "click", "target": "..."}: a click on the UI object itself
        AdResult,      // {"do": "ad_result", "network": "admob", "filled": false} / {"do": "ad_result", "rewarded": false}
        OpenWindow,    // {"do": "open_window", "id": "RACING_WHEEL_BOX"}: opens a window without arguments
    };
    Op op = Op::Wait;
    double seconds = 0.0;    // Wait, AdvanceClock: seconds; WaitFor: the timeout
    int grade = 1;           // Start: start grade 0 (best), 1 or 2
    std::string event;       // WaitFor: "window_open:ID", "msg:TYPE", "race_end", ...; OpenWindow: the id
    game::SdkEvent sdkEvent;  // SdkEvent: the event and what it carries
    // Tap, Click: names from a window's content pane (the window's content component name
    // first), or from the UI root for an object placed on it directly ("BtnSetting").
    std::vector<std::string> target;
    // AdResult: how the local ad service answers the next load (of `network`, "" any) and
    // ends the next rewarded video; each only when given.
    std::string network;
    std::optional<bool> filled;
    std::optional<bool> rewarded;
    nlohmann::ordered_json written;  // the step as written, for the trace
    std::string text;                // the same as text, for messages
};

// Reads the script at `file`. On any problem returns nothing and sets `error` to a message
// naming the file and the step ("script.json: step 3: unknown \"do\": \"jump\"").
std::optional<std::vector<ScriptStep>> ReadScript(const std::string& file, std::string& error);

// Whether the script raises events of the SDK layer itself: it then plays the platform,
// whose services say nothing on their own.
bool RaisesSdkEvents(const std::vector<ScriptStep>& steps);

// The trace event names a WaitFor step can wait on, for one trace entry: e.g. a window
// open of FINISH gives "window_open:FINISH", a track element's event on lane 0
// "track:GliderColider:end:0". Empty when the entry names no such event.
std::string TraceEventName(std::string_view kind, const nlohmann::ordered_json& fields);

}  // namespace session
