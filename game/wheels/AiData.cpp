#include "game/wheels/AiData.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using Json = nlohmann::json;

// "number 3.5", "string \"x\"", "an array": what was found where something else was expected.
std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case Json::value_t::string: return fmt::format("string \"{}\"", value.get<std::string>());
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        // Signed, unsigned and floating-point values are separate types in this library, and all
        // of them end up here.
        default: return fmt::format("number {}", value.dump());
    }
}

// Reads an optional number at `key` of `object` into `out` (left alone when absent).
bool ReadNumber(const Json& object, const char* key, const std::string& where, float& out, bool required,
                std::string& problem) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (!required) return true;
        problem = fmt::format("{}{}: missing", where, key);
        return false;
    }
    // A number past float range would be no position at all (and no defined conversion).
    if (!it->is_number() || !(std::abs(it->get<double>()) <= std::numeric_limits<float>::max())) {
        problem = fmt::format("{}{}: expects a number, got {}", where, key, Describe(*it));
        return false;
    }
    out = static_cast<float>(it->get<double>());
    return true;
}

// The double that prints as the shortest text of `value`, so that 12.3f is written "12.3"
// and reads back as exactly 12.3f.
double Shortest(float value) {
    // One byte is held back because to_chars writes no terminator and strtod needs one. Converting
    // 12.3f to double directly would print as 12.300000190734863.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

}  // namespace

std::optional<AiData> AiData::FromJson(std::string_view text, std::string& problem) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const std::exception& e) {
        // Every error of the reader, a syntax error or a number too large for a double, is
        // the file's problem. e.what() starts with "[json.exception.parse_error.101] ";
        // keep the readable part.
        std::string_view what = e.what();
        if (const auto end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
        problem = std::string(what);
        return std::nullopt;
    }
    if (!root.is_object()) {
        problem = fmt::format("expects an object, got {}", Describe(root));
        return std::nullopt;
    }

    AiData data;
    if (!ReadNumber(root, "passTime", "", data.passTime, false, problem)) return std::nullopt;
    if (!ReadNumber(root, "passScor", "", data.passScor, false, problem)) return std::nullopt;

    const auto steps = root.find("lstAllStep");
    if (steps == root.end()) {
        problem = "lstAllStep: missing";
        return std::nullopt;
    }
    if (!steps->is_array()) {
        problem = fmt::format("lstAllStep: expects an array, got {}", Describe(*steps));
        return std::nullopt;
    }
    data.lstAllStep.reserve(steps->size());
    for (std::size_t i = 0; i < steps->size(); ++i) {
        const Json& entry = (*steps)[i];
        const std::string where = fmt::format("lstAllStep[{}]", i);
        if (!entry.is_object()) {
            problem = fmt::format("{}: expects an object, got {}", where, Describe(entry));
            return std::nullopt;
        }
        AiStep step;
        if (!ReadNumber(entry, "posZ", where + ".", step.posZ, true, problem)) return std::nullopt;
        const auto type = entry.find("scaleType");
        if (type == entry.end()) {
            problem = where + ".scaleType: missing";
            return std::nullopt;
        }
        if (!type->is_number_integer() || type->get<std::int64_t>() < INT32_MIN ||
            type->get<std::int64_t>() > INT32_MAX) {
            problem = fmt::format("{}.scaleType: expects an integer, got {}", where, Describe(*type));
            return std::nullopt;
        }
        step.scaleType = type->get<int>();
        // Playback walks the steps in order: one behind its predecessor is a broken file.
        if (!data.lstAllStep.empty() && step.posZ < data.lstAllStep.back().posZ) {
            problem = fmt::format("{}.posZ: {} is before the previous step's {} (steps go in increasing z)", where,
                                  Shortest(step.posZ), Shortest(data.lstAllStep.back().posZ));
            return std::nullopt;
        }
        data.lstAllStep.push_back(step);
    }
    return data;
}

std::string AiData::ToJson() const {
    // The ordered type keeps the keys in the order they are assigned here; the plain json type
    // would sort them by name.
    nlohmann::ordered_json root;
    root["passTime"] = Shortest(passTime);
    root["passScor"] = Shortest(passScor);
    // Starting from an explicit array makes an empty list come out as [], where a default value
    // would be null and FromJson would refuse it.
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    for (const AiStep& step : lstAllStep) {
        nlohmann::ordered_json entry;
        entry["posZ"] = Shortest(step.posZ);
        entry["scaleType"] = step.scaleType;
        steps.push_back(std::move(entry));
    }
    root["lstAllStep"] = std::move(steps);
    return root.dump();
}

}  // namespace game
