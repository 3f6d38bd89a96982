/*
 * Turns a JSON script into a list of checked steps, and turns trace entries into the names those
 * steps can wait for. ReadScript loads and parses the file, then passes each array element to
 * ReadStep, which picks the step's form by its keys and hands the longer forms to helpers. Errors
 * travel as strings: a helper returns an empty one on success, otherwise a message to which
 * ReadScript adds the file and step number. TraceEventName must spell events exactly as ValidEvent
 * accepts them, since a wait is matched by that text.
 */
#include "game/session/Script.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <utility>

#include <fmt/format.h>

#include "game/services/ads/AdCfg.h"
#include "game/framework/WindowId.h"
#include "game/session/RunLimits.h"

namespace session {
namespace {

using Json = nlohmann::ordered_json;
using Op = ScriptStep::Op;

// The "do" steps without arguments.
constexpr std::pair<const char*, Op> kSimpleSteps[] = {
    {"press", Op::Press},         {"release", Op::Release},       {"back", Op::Back},
    {"pause", Op::Pause},         {"resume", Op::Resume},         {"focus_lost", Op::FocusLost},
    {"focus_gained", Op::FocusGained}, {"quit", Op::Quit},         {"retry", Op::Retry},
};

// A script is a short hand-written file; anything larger is not one (or is a device such
// as /dev/zero that would never end).
constexpr std::size_t kMaxScriptBytes = 1 << 20;

// The prefixes a wait_for event may use.
constexpr const char* kEventPrefixes[] = {"window_open:", "window_close:", "msg:", "ad_show:"};

// "track:ELEMENT:EVENT:LANE", e.g. "track:SandCollider:exit:0" (lane -1: no wheel).
bool ValidTrackEvent(std::string_view event) {
    constexpr std::string_view kPrefix = "track:";
    // substr clamps to the length of the text, so an event shorter than the prefix simply compares
    // unequal.
    if (event.substr(0, kPrefix.size()) != kPrefix) return false;
    event.remove_prefix(kPrefix.size());
    const auto first = event.find(':');
    const auto last = event.rfind(':');
    // For "track:SandCollider:exit:0" the rest is "SandCollider:exit:0", with first at 12 and last
    // at 17. Refused are an empty element ("track::exit:0"), a single colon
    // ("track:SandCollider:0") and an empty event ("track:SandCollider::0").
    if (first == std::string_view::npos || first == 0 || last == first || last == first + 1) return false;
    // The lane as the trace writes it: -1, or 0 to 99 without leading zeros ("00" would
    // never match an entry's "0").
    const std::string_view lane = event.substr(last + 1);
    // Accepted before the digit test below, which would refuse the minus sign.
    if (lane == "-1") return true;
    // The leading zero rule applies to two characters only, so "0" and "42" pass while "07" and
    // "100" do not.
    if (lane.empty() || lane.size() > 2 || (lane.size() == 2 && lane.front() == '0')) return false;
    for (const char c : lane) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool ValidEvent(const std::string& event) {
    if (event == "race_end" || ValidTrackEvent(event)) return true;
    for (const char* prefix : kEventPrefixes) {
        std::string_view p(prefix);
        // The strict size comparison demands at least one character after the prefix: "msg:" alone
        // is refused. What follows is not compared with any list of known names.
        if (event.size() > p.size() && event.compare(0, p.size(), p) == 0) return true;
    }
    return false;
}

// Seconds a wait or a timeout may last: 0 up to the longest run.
bool RunSeconds(const Json& value) {
    // The type test must come first, because get<double> throws on a value that is not a number or
    // boolean. Both ends of the range are allowed, so a wait of 0 is valid.
    return value.is_number() && value.get<double>() >= 0.0 && value.get<double>() <= kMaxRunSeconds;
}

// The value as written, for messages.
std::string Written(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// {"do": "sdk_event", "name": NAME, ...}: the keys each event takes beside "do" and "name".
std::string ReadSdkStep(const Json& j, game::SdkEvent& event) {
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string() || !game::SdkEventFromName(name->get<std::string>())) {
        std::string names;
        for (std::string_view n : game::SdkEventNames()) names += fmt::format("{}{}", names.empty() ? "" : ", ", n);
        return fmt::format("\"sdk_event\" needs a \"name\": one of {}; not {}", names,
                           name == j.end() ? std::string("none") : Written(*name));
    }
    // Starts from a fresh event, so fields that this kind does not carry keep their defaults.
    event = game::SdkEvent{};
    event.kind = *game::SdkEventFromName(name->get<std::string>());
    using Kind = game::SdkEventKind;
    // The one payload key of the event (empty: none), whether it must be there, its kind.
    std::string_view key;
    bool required = false;
    // Kinds that fall to the default leave the key empty, which means the event takes no payload.
    // For a remote config or tracking answer the key is known but optional, so required stays
    // false.
    switch (event.kind) {
        case Kind::RemoteConfigFetched: key = "ok"; break;
        case Kind::TrackingAnswer: key = "allowed"; break;
        case Kind::SignInState: key = "signed_in"; required = true; break;
        case Kind::DeepLink: key = "url"; required = true; break;
        case Kind::Referrer: key = "referrer"; required = true; break;
        case Kind::Attribution: key = "data"; required = true; break;
        default: break;
    }
    for (const auto& [k, value] : j.items()) {
        // The test for an empty key matters for events without a payload: a JSON member whose name
        // is the empty string would otherwise equal the empty key and be let through.
        if (k == "do" || k == "name" || (!key.empty() && k == key)) continue;
        return key.empty() ? fmt::format("\"sdk_event\" {} takes no other keys, not \"{}\"", name->get<std::string>(), k)
                           : fmt::format("\"sdk_event\" {} takes only \"{}\", not \"{}\"", name->get<std::string>(), key, k);
    }
    if (key.empty()) return {};
    const auto value = j.find(key);
    if (value == j.end()) {
        // Leaving out an optional key is no error; the event then keeps the default value of its
        // ok field.
        return required ? fmt::format("\"sdk_event\" {} needs \"{}\"", name->get<std::string>(), key) : std::string();
    }
    // Each payload has one accepted JSON type, checked before get so that a wrong type gives a
    // message instead of an exception.
    switch (event.kind) {
        case Kind::RemoteConfigFetched:
        case Kind::TrackingAnswer:
        case Kind::SignInState:
            if (!value->is_boolean()) return fmt::format("\"{}\" must be true or false, not {}", key, Written(*value));
            event.ok = value->get<bool>();
            return {};
        case Kind::DeepLink:
        case Kind::Referrer:
            if (!value->is_string()) return fmt::format("\"{}\" must be a text, not {}", key, Written(*value));
            event.text = value->get<std::string>();
            return {};
        case Kind::Attribution:
            if (!value->is_object()) return fmt::format("\"data\" must be an object of texts, not {}", Written(*value));
            // Values must be texts, with no conversion: {"campaign": 5} is refused and the message
            // names the field. An empty object passes and leaves the data empty.
            for (const auto& [field, text] : value->items()) {
                if (!text.is_string()) {
                    return fmt::format("\"data\" must be an object of texts; \"{}\" is {}", field, Written(text));
                }
                event.data[field] = text.get<std::string>();
            }
            return {};
        default: return {};
    }
}

// {"do": "ad_result", "network": NAME, "filled": BOOL, "rewarded": BOOL}: at least one of
// "filled" and "rewarded"; "network" (default any) goes with "filled".
std::string ReadAdResultStep(const Json& j, ScriptStep& step) {
    for (const auto& [key, value] : j.items()) {
        if (key != "do" && key != "network" && key != "filled" && key != "rewarded") {
            return fmt::format("unknown key \"{}\" (\"ad_result\" takes network, filled, rewarded)", key);
        }
    }
    // The same check serves both answers. A key that is absent leaves its optional unset, which
    // keeps "not given" apart from an explicit false.
    for (const char* key : {"filled", "rewarded"}) {
        const auto value = j.find(key);
        if (value == j.end()) continue;
        if (!value->is_boolean()) return fmt::format("\"{}\" must be true or false, not {}", key, Written(*value));
        (std::string_view(key) == "filled" ? step.filled : step.rewarded) = value->get<bool>();
    }
    // Tests whether the optionals hold a value, not what the value is, so {"filled": false} is
    // enough.
    if (!step.filled && !step.rewarded) return "\"ad_result\" needs \"filled\" or \"rewarded\" (true or false)";
    step.network.clear();
    const auto network = j.find("network");
    if (network == j.end()) return {};
    if (!step.filled) return "\"network\" of \"ad_result\" goes with \"filled\": a load is answered per network";
    std::string names;
    // Goes through the channels by number from 0 to taurus, so the enum has to stay contiguous
    // with taurus at its end; a channel placed after it would not be recognised. Names passed on
    // the way are collected for the error message, which also serves a network that is not a text.
    for (int c = 0; c <= static_cast<int>(game::AD_CHANNEL::taurus); ++c) {
        const std::string_view name = game::ChannelName(static_cast<game::AD_CHANNEL>(c));
        if (network->is_string() && network->get<std::string>() == name) {
            step.network = std::string(name);
            return {};
        }
        names += fmt::format("{}{}", names.empty() ? "" : ", ", name);
    }
    return fmt::format("\"network\" must be one of {}; not {}", names, Written(*network));
}

// {"do": "tap" | "click", "target": "Window/child/child"}: the path split into its names.
std::string ReadTargetStep(const Json& j, const std::string& action, std::vector<std::string>& names) {
    for (const auto& [key, value] : j.items()) {
        if (key != "do" && key != "target") return fmt::format("unknown key \"{}\"", key);
    }
    const auto target = j.find("target");
    if (target == j.end()) {
        return fmt::format("\"{}\" needs a \"target\": a path of UI names such as \"SettingWindow/frmBtn/barSound\"",
                           action);
    }
    if (!target->is_string()) return fmt::format("\"target\" must be a text, not {}", Written(*target));
    const std::string path = target->get<std::string>();
    names.clear();
    std::string_view rest = path;
    // Cuts one name off the front in each round: "SettingWindow/frmBtn/barSound" gives three
    // names. An empty text, a slash at either end or a doubled slash yields an empty name and is
    // refused.
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        if (name.empty()) {
            return fmt::format("\"target\" must be names joined by '/', each at least one character, not \"{}\"", path);
        }
        names.emplace_back(name);
        // Must leave before the prefix is removed: npos + 1 wraps to 0, so nothing would be cut
        // off and the last name would be added forever.
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return {};
}

// Reads one step; returns an error message (without the file and step prefix) or "".
std::string ReadStep(const Json& j, ScriptStep& step) {
    if (!j.is_object()) return "a step must be an object";
    // The step's original form is kept before any further check, for the trace and for messages.
    step.written = j;
    step.text = j.dump();
    // The forms are tried in the order wait, wait_for, do. Each refuses keys that are not its own,
    // so a step mixing two forms, such as "wait" with "do", is an error and not silently read as
    // one of them.
    if (j.contains("wait")) {
        if (j.size() != 1) return "\"wait\" takes no other keys";
        if (!RunSeconds(j["wait"])) {
            return fmt::format("\"wait\" must be a number of seconds from 0 to 1e7, not {}", Written(j["wait"]));
        }
        step.op = Op::Wait;
        step.seconds = j["wait"].get<double>();
        return {};
    }
    if (j.contains("wait_for")) {
        for (const auto& [key, value] : j.items()) {
            if (key != "wait_for" && key != "timeout") return fmt::format("unknown key \"{}\"", key);
        }
        if (!j["wait_for"].is_string() || !ValidEvent(j["wait_for"].get<std::string>())) {
            return fmt::format("\"wait_for\" must be race_end, or window_open:ID, window_close:ID, msg:TYPE, "
                               "ad_show:SCENE or track:ELEMENT:EVENT:LANE (lane -1 to 99), not {}",
                               Written(j["wait_for"]));
        }
        // A timeout is mandatory, so no script can ask for a wait without a limit. It goes into
        // the same seconds field that holds the length of a plain wait.
        if (!j.contains("timeout")) return "\"wait_for\" needs a \"timeout\" in seconds";
        if (!RunSeconds(j["timeout"])) {
            return fmt::format("\"timeout\" must be a number of seconds from 0 to 1e7, not {}", Written(j["timeout"]));
        }
        step.op = Op::WaitFor;
        step.event = j["wait_for"].get<std::string>();
        step.seconds = j["timeout"].get<double>();
        return {};
    }
    if (!j.contains("do")) return "a step needs \"wait\", \"wait_for\" or \"do\"";
    if (!j["do"].is_string()) return "\"do\" must be a text";
    const std::string action = j["do"].get<std::string>();
    if (action == "advance_clock") {
        for (const auto& [key, value] : j.items()) {
            if (key != "do" && key != "seconds") return fmt::format("unknown key \"{}\"", key);
        }
        if (!j.contains("seconds")) return "\"advance_clock\" needs \"seconds\"";
        // Back or forward, but never by more than the whole span the clock may cover; where
        // the jump lands is checked when it is made (the start depends on --clock).
        const Json& seconds = j["seconds"];
        // The absolute value bounds jumps in both directions with one comparison; the type test
        // before it keeps get<double> from throwing.
        if (!seconds.is_number() || std::fabs(seconds.get<double>()) > kLatestClock) {
            return fmt::format("\"seconds\" of \"advance_clock\" must be a number from -4102444800 to 4102444800, "
                               "not {}",
                               Written(seconds));
        }
        step.op = Op::AdvanceClock;
        step.seconds = j["seconds"].get<double>();
        return {};
    }
    if (action == "start") {
        for (const auto& [key, value] : j.items()) {
            if (key != "do" && key != "grade") return fmt::format("unknown key \"{}\"", key);
        }
        // Until the race window's start gauge exists, the grade is given here: 0 best, 2
        // worst; without one, what a tap gives.
        step.op = Op::Start;
        const auto grade = j.find("grade");
        // Without a grade the step keeps the default of 1 from ScriptStep.
        if (grade == j.end()) return {};
        // Compared as written: a large number must not wrap into range on its way to an int.
        const bool valid = grade->is_number_unsigned() && grade->get<std::uint64_t>() <= 2;
        // The parser stores whole numbers without a sign as unsigned, so -1, 1.0 and "1" all fail
        // the type test, and 3 fails the range test.
        if (!valid) return fmt::format("\"grade\" of \"start\" must be 0, 1 or 2, not {}", Written(*grade));
        step.grade = static_cast<int>(grade->get<std::uint64_t>());
        return {};
    }
    if (action == "tap" || action == "click") {
        step.op = action == "tap" ? Op::Tap : Op::Click;
        return ReadTargetStep(j, action, step.target);
    }
    if (action == "open_window") {
        for (const auto& [key, value] : j.items()) {
            if (key != "do" && key != "id") return fmt::format("unknown key \"{}\"", key);
        }
        const auto id = j.find("id");
        // The id is parsed here only to prove that it names a window; the step stores the text
        // itself.
        if (id == j.end() || !id->is_string() || !game::ParseWindowId(id->get<std::string>())) {
            return fmt::format("\"open_window\" needs an \"id\" naming a window such as \"RACING_WHEEL_BOX\", not {}",
                               id == j.end() ? std::string("nothing") : Written(*id));
        }
        step.op = Op::OpenWindow;
        step.event = id->get<std::string>();
        return {};
    }
    if (action == "sdk_event") {
        step.op = Op::SdkEvent;
        return ReadSdkStep(j, step.sdkEvent);
    }
    if (action == "ad_result") {
        step.op = Op::AdResult;
        return ReadAdResultStep(j, step);
    }
    // Reached only when no action with arguments matched. These steps may hold nothing but "do",
    // hence the size of exactly 1; a name missing from the table ends in the unknown action
    // message.
    for (const auto& [name, op] : kSimpleSteps) {
        if (action != name) continue;
        if (j.size() != 1) return fmt::format("\"{}\" takes no other keys", action);
        step.op = op;
        return {};
    }
    return fmt::format("unknown \"do\": \"{}\"", action);
}

}  // namespace

// Works in stages, each of which stops at its first problem: open, read with a size limit, parse,
// check for an array, check each step. An empty array is valid and gives an empty list, which
// differs from the nullopt of a failure.
std::optional<std::vector<ScriptStep>> ReadScript(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = fmt::format("{}: cannot read the script", file);
        return std::nullopt;
    }
    // One byte more than the limit is requested, so a file that is too large shows itself by
    // filling the buffer, while the read still ends on an endless source.
    std::string text(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A shorter file ends the read early and sets the stream's fail state, which is expected here;
    // gcount tells how many bytes arrived, and the zero padding after them is cut off.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxScriptBytes) {
        error = fmt::format("{}: larger than {} bytes; a script is a short list of steps", file, kMaxScriptBytes);
        return std::nullopt;
    }
    Json json;
    try {
        json = Json::parse(text);
    } catch (const std::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 9: ..." without the tag.
        std::string_view what = e.what();
        // Skips the bracketed tag and the two characters "] " after it. A message without such a
        // tag is kept whole. The view points into the exception's own text, so the error is
        // formatted inside this handler.
        if (const auto tag = what.find("] "); what.substr(0, 1) == "[" && tag != std::string_view::npos) {
            what.remove_prefix(tag + 2);
        }
        error = fmt::format("{}: not valid JSON: {}", file, what);
        return std::nullopt;
    }
    if (!json.is_array()) {
        error = fmt::format("{}: a script is a JSON array of steps", file);
        return std::nullopt;
    }
    // Created at full size, so each step starts with its default values and ReadStep fills it in
    // place.
    std::vector<ScriptStep> steps(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (std::string problem = ReadStep(json[i], steps[i]); !problem.empty()) {
            // Steps are counted from 1 in messages: a problem in json[2] is reported as step 3.
            error = fmt::format("{}: step {}: {}", file, i + 1, problem);
            return std::nullopt;
        }
    }
    return steps;
}

// One such step anywhere in the list is enough; an empty list gives false.
bool RaisesSdkEvents(const std::vector<ScriptStep>& steps) {
    for (const ScriptStep& step : steps) {
        if (step.op == ScriptStep::Op::SdkEvent) return true;
    }
    return false;
}

std::string TraceEventName(std::string_view kind, const nlohmann::ordered_json& fields) {
    // A field that is missing or not a text reads as empty, so an incomplete entry produces a name
    // with a gap instead of an exception.
    auto text = [&](const char* key) -> std::string {
        auto it = fields.find(key);
        return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (kind == "race_end") return "race_end";
    // Both message kinds give the same name, so a wait for "msg:TYPE" is met by either.
    if (kind == "msg" || kind == "msg_all") return "msg:" + text("type");
    if (kind == "window") {
        const std::string op = text("op");
        // Window entries with another op match nothing further down and end in the empty name.
        if (op == "open" || op == "close") return "window_" + op + ":" + text("id");
    }
    if (kind == "ad" && text("op") == "show") return "ad_show:" + text("scene");
    if (kind == "track") {
        auto lane = fields.find("lane");
        // An entry without a whole-number lane is written as -1, the spelling ValidTrackEvent
        // accepts for no wheel, so "track:SandCollider:exit:-1" can be waited for.
        return fmt::format("track:{}:{}:{}", text("element"), text("event"),
                           lane != fields.end() && lane->is_number_integer() ? lane->get<int>() : -1);
    }
    return {};
}

}  // namespace session
