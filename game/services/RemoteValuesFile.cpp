/*
 * Turns a JSON file that describes one fetch into the answer LocalSdk raises for it.
 * ReadRemoteValuesFile loads the bytes and ParseRemoteValues checks the document; a problem comes
 * back as a Failed answer whose detail names the file, with the position when syntax or nesting is
 * at fault. One bad member refuses the whole file, so values read before it are not published.
 */
#include "game/services/RemoteValuesFile.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/resources/ResourceFile.h"

namespace game {
namespace {

using Json = nlohmann::json;
namespace res = engine::resources;

// The latency stays unset, so a refused file is answered after the caller's own latency even if
// the file gave one.
RemoteValuesFile Failed(std::string detail) {
    RemoteValuesFile file;
    file.answer.status = RemoteFetchStatus::Failed;
    file.answer.detail = std::move(detail);
    return file;
}

// A value as the service stores it: texts as they are, numbers in decimal, booleans as
// "True"/"False", objects and lists as their JSON text.
std::optional<std::string> ValueText(const Json& value) {
    switch (value.type()) {
        case Json::value_t::string: return value.get<std::string>();
        case Json::value_t::boolean: return std::string(value.get<bool>() ? "True" : "False");
        case Json::value_t::number_integer: return fmt::format("{}", value.get<std::int64_t>());
        case Json::value_t::number_unsigned: return fmt::format("{}", value.get<std::uint64_t>());
        case Json::value_t::number_float: return fmt::format("{}", value.get<double>());
        case Json::value_t::object:
        case Json::value_t::array: return value.dump();
        // Null has no text form; ParseRemoteValues turns the empty result into a refusal of the
        // file.
        default: return std::nullopt;
    }
}

}  // namespace

RemoteValuesFile ParseRemoteValues(std::string_view text, std::string_view name) {
    // The positions reported below are counted from after the byte order mark.
    text = res::WithoutBom(text);
    // Checked on the text before the parser builds anything, so a document that is too deep is
    // refused with the place where it passes the limit.
    if (const auto deep = res::FindNestingPast(text, res::kMaxJsonDepth)) {
        const res::TextPosition at = res::PositionAt(text, *deep);
        return Failed(fmt::format("remote values file '{}' line {}, column {}: nested deeper than {} levels", name,
                                  at.line, at.column, res::kMaxJsonDepth));
    }
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The library counts bytes from 1 and PositionAt is given an offset from 0, so byte 5
        // becomes offset 4. A byte of 0 is kept apart because subtracting from it would wrap
        // round.
        const res::TextPosition at = res::PositionAt(text, e.byte == 0 ? 0 : e.byte - 1);
        std::string what = e.what();
        // Keeps what follows the last ": ", which drops the library's own prefix; the file and
        // position are added by the message below.
        if (const auto colon = what.rfind(": "); colon != std::string::npos) what = what.substr(colon + 2);
        return Failed(fmt::format("remote values file '{}' line {}, column {}: {}", name, at.line, at.column, what));
    } catch (const Json::exception& e) {
        return Failed(fmt::format("remote values file '{}': {}", name, e.what()));
    }
    if (!doc.is_object()) return Failed(fmt::format("remote values file '{}': not a JSON object", name));

    RemoteValuesFile file;
    for (const auto& [member, value] : doc.items()) {
        if (member == "latency") {
            // The type is tested first because get<double> throws on a text. Both 0 and 3600
            // themselves are allowed.
            if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0 ||
                value.get<double>() > 3600.0) {
                return Failed(fmt::format("remote values file '{}': 'latency' must be seconds from 0 to 3600", name));
            }
            file.latency = value.get<double>();
        } else if (member == "answer") {
            // An answer that is not a string ends in the refusal below, as an unknown word does.
            const std::string answer = value.is_string() ? value.get<std::string>() : std::string();
            if (answer == "ok") {
                file.answer.status = RemoteFetchStatus::Ok;
            } else if (answer == "failed") {
                file.answer.status = RemoteFetchStatus::Failed;
            } else if (answer == "throttled") {
                file.answer.status = RemoteFetchStatus::Throttled;
            } else if (answer == "pending") {
                file.answer.status = RemoteFetchStatus::Pending;
            } else {
                return Failed(fmt::format(
                    "remote values file '{}': 'answer' must be \"ok\", \"failed\", \"throttled\" or \"pending\"", name));
            }
        } else if (member == "values") {
            if (!value.is_object()) return Failed(fmt::format("remote values file '{}': 'values' is not an object", name));
            for (const auto& [key, v] : value.items()) {
                std::optional<std::string> textValue = ValueText(v);
                if (!textValue) {
                    return Failed(fmt::format("remote values file '{}': value of '{}' is null", name, key));
                }
                file.answer.values.emplace(key, std::move(*textValue));
            }
        } else {
            return Failed(fmt::format("remote values file '{}': unknown member '{}' (expected latency, answer, values)",
                                      name, member));
        }
    }
    // Done after the loop, so the order of the members does not matter. A file can keep its values
    // while it plays a failed or throttled fetch; they are checked but not published.
    if (file.answer.status != RemoteFetchStatus::Ok) file.answer.values.clear();
    return file;
}

RemoteValuesFile ReadRemoteValuesFile(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as stored, without line-ending conversion on Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in) return Failed(fmt::format("remote values file '{}' cannot be read (missing?)", file.string()));
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return Failed(fmt::format("remote values file '{}' cannot be read", file.string()));
    // An empty file gets this far and is refused by the parser, since empty text is not JSON.
    return ParseRemoteValues(content.str(), file.string());
}

}  // namespace game
