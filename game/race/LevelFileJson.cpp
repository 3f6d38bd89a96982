/*
 * Reads one JSON data file strictly: Load finds and parses it, then the check and read methods
 * test one value each against the type and range the caller asks for. A value that does not fit
 * goes through Problem, which logs a line and adds it to problems_, and the method returns false.
 * The readers go on past a bad entry, so a caller can carry on as well and must look at ok()
 * before it uses what it read. The parsed document is kept alive by asset_, so the DataFile has to
 * outlive the references into it.
 */
#include "game/race/LevelFileJson.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {

constexpr std::size_t kMaxShownText = 40;  // longer strings are cut in messages

// True when value is a whole number an int can hold. Callers test this before get<int>(), which
// would convert a larger number without any error. 2.0 is refused too, since the JSON reader
// stores it as a float.
bool FitsInt(const nlohmann::json& value) {
    // Unsigned goes first because is_number_integer() is true for unsigned values as well. Read as
    // int64_t, 18446744073709551615 would become -1 and pass the range test below.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
    if (!value.is_number_integer()) return false;
    const std::int64_t v = value.get<std::int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX;
}

}  // namespace

DataFile::DataFile(std::string_view resourcePath)
    : resourcePath_(resourcePath), fileName_(fmt::format("data/{}.json", resourcePath)) {}

const nlohmann::json* DataFile::Load() {
    const auto extensions = engine::ResourceTraits<engine::JsonAsset>::Extensions();
    // Looked up first so that a missing file and a file that does not parse get different
    // messages; a null from Load below could not tell them apart.
    if (engine::Resources::Locate(resourcePath_, extensions).empty()) {
        Problem({}, "file not found");
        return nullptr;
    }
    try {
        asset_ = engine::Resources::Load<engine::JsonAsset>(resourcePath_);
    } catch (const std::exception& e) {
        // Whatever the JSON reader throws (a number too large for a double, say) is this
        // file's problem, never the game's end.
        // e.what() starts with "[json.exception.out_of_range.406] "; keep the readable part.
        std::string_view what = e.what();
        if (const auto end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
        engine::Log::Errorf("DataFile: bad JSON in \"{}\": {}", fileName_, what);
        Problem({}, "not valid JSON");
        return nullptr;
    }
    if (!asset_) {
        Problem({}, "not valid JSON");
        return nullptr;
    }
    return &asset_->json;
}

void DataFile::Problem(std::string_view where, std::string_view what) {
    std::string line = where.empty() ? fmt::format("{}: {}", fileName_, what)
                                     : fmt::format("{}: {}: {}", fileName_, where, what);
    engine::Log::Error(line);
    problems_.push_back(std::move(line));
}

bool DataFile::ExpectObject(const nlohmann::json& value, std::string_view where) {
    if (value.is_object()) return true;
    Problem(where, "expects an object, got " + Describe(value));
    return false;
}

bool DataFile::ExpectArray(const nlohmann::json& value, std::string_view where) {
    if (value.is_array()) return true;
    Problem(where, "expects a list, got " + Describe(value));
    return false;
}

bool DataFile::CheckKeys(const nlohmann::json& object, std::string_view where,
                         const std::vector<std::string_view>& known) {
    bool good = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (std::string_view k : known) found |= (k == it.key());
        if (!found) {
            Problem(Member(where, it.key()), "unknown key");
            good = false;
        }
    }
    return good;
}

bool DataFile::ReadInt(const nlohmann::json& value, std::string_view where, int& out, int min, int max) {
    // FitsInt comes first, so the two get<int>() calls only see numbers that fit. A bound left at
    // its default is not mentioned: with min 1 and no max, 0 gives "expects an integer of at least
    // 1, got number 0".
    if (!FitsInt(value) || value.get<int>() < min || value.get<int>() > max) {
        std::string range;
        if (min != INT32_MIN && max != INT32_MAX) {
            range = fmt::format(" from {} to {}", min, max);
        } else if (min != INT32_MIN) {
            range = fmt::format(" of at least {}", min);
        } else if (max != INT32_MAX) {
            range = fmt::format(" of at most {}", max);
        }
        Problem(where, fmt::format("expects an integer{}, got {}", range, Describe(value)));
        return false;
    }
    out = value.get<int>();
    return true;
}

bool DataFile::ReadNumber(const nlohmann::json& value, std::string_view where, float& out) {
    if (!value.is_number()) {
        Problem(where, "expects a number, got " + Describe(value));
        return false;
    }
    const double v = value.get<double>();
    // Tested as a double, because converting a double beyond the float range to float is
    // undefined. 1e39 is refused here; the largest float is about 3.4e38.
    if (std::abs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        Problem(where, "expects a number, got " + Describe(value) + " (out of range)");
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool DataFile::ReadString(const nlohmann::json& value, std::string_view where, std::string& out) {
    if (!value.is_string()) {
        Problem(where, "expects a string, got " + Describe(value));
        return false;
    }
    out = value.get<std::string>();
    return true;
}

bool DataFile::ReadIntList(const nlohmann::json& value, std::string_view where, std::vector<int>& out,
                           std::size_t length, bool nonNegative) {
    const char* what = nonNegative ? "non-negative integers" : "integers";
    if (!value.is_array() || (length != 0 && value.size() != length)) {
        Problem(where, length == 0 ? fmt::format("expects a list of {}, got {}", what, Describe(value))
                                   : fmt::format("expects a list of {} {}, got {}", length, what, Describe(value)));
        return false;
    }
    // From here on the old contents of out are gone, even if an entry fails; a value of the wrong
    // shape returned above and left them alone.
    out.clear();
    out.reserve(value.size());
    bool good = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const nlohmann::json& e = value[i];
        if (!FitsInt(e) || (nonNegative && e.get<std::int64_t>() < 0)) {
            // The article is pieced together: "a" plus "n" gives "an integer", "a" plus "
            // non-negative" gives "a non-negative integer".
            Problem(Element(where, i), fmt::format("expects a{} integer, got {}", nonNegative ? " non-negative" : "n",
                                                   Describe(e)));
            good = false;
            continue;
        }
        out.push_back(e.get<int>());
    }
    // A partial list would shift later entries: [5, "x", 7] would come back as [5, 7] with 7 at
    // index 1. So a list with a bad entry comes back empty.
    if (!good) out.clear();
    return good;
}

bool DataFile::ReadNumberList(const nlohmann::json& value, std::string_view where, std::vector<float>& out,
                              std::size_t length) {
    if (!value.is_array() || (length != 0 && value.size() != length)) {
        Problem(where, length == 0 ? fmt::format("expects a list of numbers, got {}", Describe(value))
                                   : fmt::format("expects a list of {} numbers, got {}", length, Describe(value)));
        return false;
    }
    out.clear();
    out.reserve(value.size());
    bool good = true;
    for (std::size_t i = 0; i < value.size(); ++i) {
        float v = 0.0f;
        if (ReadNumber(value[i], Element(where, i), v)) {
            out.push_back(v);
        } else {
            good = false;
        }
    }
    if (!good) out.clear();
    return good;
}

std::string DataFile::Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string: {
            std::string text = value.dump();
            // Keeps 36 bytes and adds three dots and the closing quote that the cut removed, which
            // makes exactly kMaxShownText (40).
            if (text.size() > kMaxShownText) text = text.substr(0, kMaxShownText - 4) + "...\"";
            return "string " + text;
        }
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: return "number " + value.dump();
        case nlohmann::json::value_t::boolean: return "boolean " + value.dump();
        case nlohmann::json::value_t::array: return fmt::format("a list of {}", value.size());
        case nlohmann::json::value_t::object: return "an object";
        default: return "null";
    }
}

std::string DataFile::Member(std::string_view where, std::string_view key) {
    return where.empty() ? std::string(key) : fmt::format("{}.{}", where, key);
}

std::string DataFile::Element(std::string_view where, std::size_t index) {
    return fmt::format("{}[{}]", where, index);
}

}  // namespace game
