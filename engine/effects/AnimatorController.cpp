/*
 * Builds animator controllers from JSON and evaluates their tracks. Read loads the JSON, FromJson
 * guards Parse against type errors, and Parse checks the states with their tracks before the
 * default state and the transitions, which refer to states by name. The first mistake in the data
 * ends the parse: it goes into problem and the result is null. A controller that comes out
 * therefore has state names that resolve, and Animator dereferences FindState results relying on
 * this.
 */
#include "engine/effects/AnimatorController.h"

#include <array>
#include <set>

#include <fmt/format.h>
#include <glm/common.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 1> kExtensions = {".json"};

// width is the number of values a key carries after its time, which ReadTrack uses to check and
// read the keys.
bool PropertyFromName(std::string_view name, AnimatedProperty& out, int& width) {
    struct Entry {
        std::string_view name;
        AnimatedProperty property;
        int width;
    };
    static constexpr std::array<Entry, 5> kProperties = {{{"localPosition", AnimatedProperty::LocalPosition, 3},
                                                          {"localScale", AnimatedProperty::LocalScale, 3},
                                                          {"localEulerAngles", AnimatedProperty::LocalEulerAngles, 3},
                                                          {"color", AnimatedProperty::Color, 4},
                                                          {"active", AnimatedProperty::Active, 1}}};
    for (const Entry& e : kProperties) {
        if (e.name == name) {
            out = e.property;
            width = e.width;
            return true;
        }
    }
    return false;
}

// Fills track from JSON. On failure it returns false with the reason in problem, and track may be
// partly filled, so the caller drops it.
bool ReadTrack(const nlohmann::json& j, AnimationTrack& track, std::string& problem) {
    if (!j.is_object() || !j.contains("property") || !j["property"].is_string() || !j.contains("keys")) {
        problem = "expects {\"path\", \"property\", \"keys\"}";
        return false;
    }
    int width = 0;
    const std::string property = j["property"].get<std::string>();
    if (!PropertyFromName(property, track.property, width)) {
        problem = fmt::format("unknown property \"{}\" (localPosition, localScale, localEulerAngles, color, active)",
                              property);
        return false;
    }
    track.path = j.value("path", std::string());
    const auto& keys = j["keys"];
    if (!keys.is_array() || keys.empty()) {
        problem = "\"keys\" expects a non-empty array";
        return false;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto& k = keys[i];
        // A key is one flat array: for width 3, [0.5, 1, 2, 3] has 4 elements, the time and then
        // x, y, z. The loop stops at the first bad value and does not index a key of the wrong
        // size.
        bool ok = k.is_array() && k.size() == static_cast<std::size_t>(width) + 1 && k[0].is_number();
        for (int c = 0; ok && c < width; ++c) {
            const auto& v = k[static_cast<std::size_t>(c) + 1];
            ok = track.property == AnimatedProperty::Active ? v.is_boolean() : v.is_number();
        }
        if (!ok) {
            problem = fmt::format("keys[{}] expects [time, {}], got {}", i,
                                  track.property == AnimatedProperty::Active ? "true or false"
                                  : width == 4                               ? "r, g, b, a"
                                                                             : "x, y, z",
                                  field::Describe(k));
            return false;
        }
        AnimationKey key;
        key.time = k[0].get<float>();
        // Evaluate relies on keys in time order. Equal times are let through and make a jump.
        if (!track.keys.empty() && key.time < track.keys.back().time) {
            problem = fmt::format("keys[{}] comes before the key above it", i);
            return false;
        }
        for (int c = 0; c < width; ++c) {
            const auto& v = k[static_cast<std::size_t>(c) + 1];
            // Booleans become 1 or 0, so that Active fits the same vector; Animator reads it back
            // with a threshold of 0.5.
            key.value[c] = v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : v.get<float>();
        }
        track.keys.push_back(key);
    }
    return true;
}

}  // namespace

glm::vec4 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const AnimationKey& b = keys[i];
        // The first key later than time ends the segment. The key before it is then at or before
        // time, so b.time - a.time is above 0 even where two keys share a time.
        if (time < b.time) {
            const AnimationKey& a = keys[i - 1];
            // A flag has no value in between, so it holds until the next key.
            if (property == AnimatedProperty::Active) return a.value;
            // Keys at 0 and 2 with values 0 and 10 give, at time 0.5, a weight of 0.25 and a value
            // of 2.5.
            return glm::mix(a.value, b.value, (time - a.time) / (b.time - a.time));
        }
    }
    return keys.back().value;
}

// The pointer leads into states and stays good while that vector is not changed and the controller
// lives.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const AnimatorState& s : states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

namespace {
std::shared_ptr<AnimatorController> Parse(const nlohmann::json& j, std::string path, std::string& problem) {
    auto c = std::make_shared<AnimatorController>();
    c->path = std::move(path);
    if (!j.is_object()) {
        problem = "expects an object with \"states\"";
        return nullptr;
    }
    // Unknown keys are refused so that a misspelt one is not silently ignored; a leading
    // underscore exempts a key, which leaves room for notes.
    for (const auto& [key, value] : j.items()) {
        if (key != "parameters" && key != "states" && key != "defaultState" && key != "transitions" &&
            !key.starts_with("_")) {
            problem = fmt::format("unknown key \"{}\"", key);
            return nullptr;
        }
    }
    if (j.contains("parameters")) {
        if (!j["parameters"].is_object()) {
            problem = "\"parameters\" expects an object of name: true or false";
            return nullptr;
        }
        for (const auto& [name, value] : j["parameters"].items()) {
            if (!value.is_boolean()) {
                problem = fmt::format("parameters.{} expects true or false, got {}", name, field::Describe(value));
                return nullptr;
            }
            c->parameters.emplace_back(name, value.get<bool>());
        }
    }
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        problem = "\"states\" expects a non-empty array";
        return nullptr;
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < j["states"].size(); ++i) {
        const auto& s = j["states"][i];
        AnimatorState state;
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            problem = fmt::format("states[{}] needs a \"name\"", i);
            return nullptr;
        }
        state.name = s["name"].get<std::string>();
        state.length = s.value("length", 1.0f);
        state.loop = s.value("loop", false);
        state.speed = s.value("speed", 1.0f);
        // FindState returns the first match, so a second state of the same name could not be
        // reached. The length is the divisor in Animator's fmod, which has no usable result for 0.
        if (!names.insert(state.name).second || state.length <= 0.0f) {
            problem = fmt::format("states[{}] (\"{}\"): names must be unique and length above 0", i, state.name);
            return nullptr;
        }
        if (s.contains("tracks")) {
            for (std::size_t t = 0; t < s["tracks"].size(); ++t) {
                AnimationTrack track;
                std::string why;
                if (!ReadTrack(s["tracks"][t], track, why)) {
                    problem = fmt::format("states[{}] (\"{}\") tracks[{}]: {}", i, state.name, t, why);
                    return nullptr;
                }
                state.tracks.push_back(std::move(track));
            }
        }
        c->states.push_back(std::move(state));
    }
    // Without a defaultState the first state listed is used; front() exists because an empty list
    // was refused above.
    c->defaultState = j.value("defaultState", c->states.front().name);
    if (!c->FindState(c->defaultState)) {
        problem = fmt::format("defaultState \"{}\" is not a state", c->defaultState);
        return nullptr;
    }
    if (j.contains("transitions")) {
        for (std::size_t i = 0; i < j["transitions"].size(); ++i) {
            const auto& t = j["transitions"][i];
            AnimatorTransition tr;
            tr.from = t.value("from", std::string("*"));
            tr.to = t.value("to", std::string());
            tr.exitTime = t.value("exitTime", -1.0f);
            // The states are complete by now, so both ends can be looked up. As from, "*" needs no
            // lookup: it stands for whatever state is playing.
            if ((tr.from != "*" && !c->FindState(tr.from)) || !c->FindState(tr.to)) {
                problem = fmt::format("transitions[{}]: \"{}\" -> \"{}\" names a missing state", i, tr.from, tr.to);
                return nullptr;
            }
            if (t.contains("when")) {
                for (const auto& [name, value] : t["when"].items()) {
                    bool known = false;
                    for (const auto& p : c->parameters) known = known || p.first == name;
                    // Animator's GetBool returns false for an unknown name, so an undeclared
                    // parameter would go unnoticed at run time; it is refused here.
                    if (!known || !value.is_boolean()) {
                        problem = fmt::format("transitions[{}]: \"when\" needs declared parameters set to true or "
                                              "false (\"{}\")",
                                              i, name);
                        return nullptr;
                    }
                    tr.conditions.push_back({name, value.get<bool>()});
                }
            }
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& json, std::string path,
                                                                 std::string& problem) {
    // value() and get() throw when a field has the wrong type; turning that into problem gives
    // callers one way to see a failure.
    try {
        return Parse(json, std::move(path), problem);
    } catch (const nlohmann::json::exception& e) {
        // A value of the wrong type (a string where a number belongs, and so on).
        problem = e.what();
        return nullptr;
    }
}

std::span<const std::string_view> ResourceTraits<AnimatorController>::Extensions() { return kExtensions; }

std::shared_ptr<const AnimatorController> ResourceTraits<AnimatorController>::Read(const std::filesystem::path& file,
                                                                                   std::string_view path) {
    auto json = ResourceTraits<JsonAsset>::Read(file, path);
    if (!json) return nullptr;
    std::string problem;
    // path names the resource and is kept in the controller, while the log line below uses the
    // file on disk.
    auto controller = AnimatorController::FromJson(json->json, std::string(path), problem);
    if (!controller) Log::Errorf("{}: {}", file.string(), problem);
    return controller;
}

}  // namespace engine
