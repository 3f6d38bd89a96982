#include "game/session/Script.h"

#include <fstream>
#include <sstream>
#include <utility>

#include <fmt/format.h>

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

// Steps of the script format that need parts of the game this build does not have yet.
constexpr const char* kNotYetSteps[] = {"tap", "click", "ad_result"};

// The prefixes a wait_for event may use.
constexpr const char* kEventPrefixes[] = {"window_open:", "window_close:", "msg:", "ad_show:"};

// "track:ELEMENT:EVENT:LANE", e.g. "track:SandCollider:exit:0" (lane -1: no wheel).
bool ValidTrackEvent(std::string_view event) {
    constexpr std::string_view kPrefix = "track:";
    if (event.substr(0, kPrefix.size()) != kPrefix) return false;
    event.remove_prefix(kPrefix.size());
    const auto first = event.find(':');
    const auto last = event.rfind(':');
    if (first == std::string_view::npos || first == 0 || last == first || last == first + 1) return false;
    const std::string_view lane = event.substr(last + 1);
    if (lane.empty() || lane.find(':') != std::string_view::npos) return false;
    std::size_t digits = lane.front() == '-' ? 1 : 0;
    if (digits == lane.size()) return false;
    for (; digits < lane.size(); ++digits) {
        if (lane[digits] < '0' || lane[digits] > '9') return false;
    }
    return true;
}

bool ValidEvent(const std::string& event) {
    if (event == "race_end" || ValidTrackEvent(event)) return true;
    for (const char* prefix : kEventPrefixes) {
        std::string_view p(prefix);
        if (event.size() > p.size() && event.compare(0, p.size(), p) == 0) return true;
    }
    return false;
}

bool NonNegativeNumber(const Json& value) { return value.is_number() && value.get<double>() >= 0.0; }

// Reads one step; returns an error message (without the file and step prefix) or "".
std::string ReadStep(const Json& j, ScriptStep& step) {
    if (!j.is_object()) return "a step must be an object";
    step.written = j;
    step.text = j.dump();
    if (j.contains("wait")) {
        if (j.size() != 1) return "\"wait\" takes no other keys";
        if (!NonNegativeNumber(j["wait"])) return "\"wait\" must be a number of seconds, 0 or more";
        step.op = Op::Wait;
        step.seconds = j["wait"].get<double>();
        return {};
    }
    if (j.contains("wait_for")) {
        for (const auto& [key, value] : j.items()) {
            if (key != "wait_for" && key != "timeout") return fmt::format("unknown key \"{}\"", key);
        }
        if (!j["wait_for"].is_string() || !ValidEvent(j["wait_for"].get<std::string>())) {
            return "\"wait_for\" must be race_end, or window_open:ID, window_close:ID, msg:TYPE, ad_show:SCENE or "
                   "track:ELEMENT:EVENT:LANE";
        }
        if (!j.contains("timeout") || !NonNegativeNumber(j["timeout"])) {
            return "\"wait_for\" needs a \"timeout\" in seconds";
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
        if (!j.contains("seconds") || !j["seconds"].is_number()) return "\"advance_clock\" needs \"seconds\"";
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
        if (grade == j.end()) return {};
        if (!grade->is_number_integer() || grade->get<int>() < 0 || grade->get<int>() > 2) {
            return "\"grade\" of \"start\" must be 0, 1 or 2";
        }
        step.grade = grade->get<int>();
        return {};
    }
    for (const auto& [name, op] : kSimpleSteps) {
        if (action != name) continue;
        if (j.size() != 1) return fmt::format("\"{}\" takes no other keys", action);
        step.op = op;
        return {};
    }
    for (const char* name : kNotYetSteps) {
        if (action == name) return fmt::format("\"do\": \"{}\" is not available in this build yet", action);
    }
    return fmt::format("unknown \"do\": \"{}\"", action);
}

}  // namespace

std::optional<std::vector<ScriptStep>> ReadScript(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = fmt::format("{}: cannot read the script", file);
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json json = Json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        error = fmt::format("{}: not valid JSON", file);
        return std::nullopt;
    }
    if (!json.is_array()) {
        error = fmt::format("{}: a script is a JSON array of steps", file);
        return std::nullopt;
    }
    std::vector<ScriptStep> steps(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (std::string problem = ReadStep(json[i], steps[i]); !problem.empty()) {
            error = fmt::format("{}: step {}: {}", file, i + 1, problem);
            return std::nullopt;
        }
    }
    return steps;
}

std::string TraceEventName(std::string_view kind, const nlohmann::ordered_json& fields) {
    auto text = [&](const char* key) -> std::string {
        auto it = fields.find(key);
        return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (kind == "race_end") return "race_end";
    if (kind == "msg" || kind == "msg_all") return "msg:" + text("type");
    if (kind == "window") {
        const std::string op = text("op");
        if (op == "open" || op == "close") return "window_" + op + ":" + text("id");
    }
    if (kind == "ad" && text("op") == "show") return "ad_show:" + text("scene");
    if (kind == "track") {
        auto lane = fields.find("lane");
        return fmt::format("track:{}:{}:{}", text("element"), text("event"),
                           lane != fields.end() && lane->is_number_integer() ? lane->get<int>() : -1);
    }
    return {};
}

}  // namespace session
