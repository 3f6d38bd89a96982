/*
 * Turns whatever is stored under a key into an int the caller can use. An absent key or an
 * in-range integer returns at once; anything else picks a replacement and a reason in the switch,
 * then falls through to one shared tail that logs, writes back and returns it.
 */
#include "game/framework/StoredInt.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

namespace game {
namespace {

using engine::StoredValue;

// Rounds to nearest, halves away from zero: with 0 to 10, 2.5 gives 3 and 12.7 gives 10. Testing
// the bounds first keeps llround within int range.
std::int64_t ClampTo(double value, const StoredIntRange& range) {
    if (value <= range.min) return range.min;
    if (value >= range.max) return range.max;
    return static_cast<std::int64_t>(std::llround(value));
}

// What the stored value looks like in a log line.
std::string Shown(const StoredValue& value) {
    switch (value.kind) {
        case StoredValue::Kind::Integer: return std::to_string(value.integer);
        case StoredValue::Kind::Real: return fmt::format("{}", value.real);
        case StoredValue::Kind::Text: return fmt::format("'{}'", value.text.substr(0, 40));
        case StoredValue::Kind::Blob: return fmt::format("a blob of {} bytes", value.text);
        case StoredValue::Kind::Null: return "NULL";
        case StoredValue::Kind::Missing: break;
    }
    return "nothing";
}

}  // namespace

int ReadStoredInt(std::string_view owner, std::string_view key, StoredIntRange range) {
    const StoredValue value = engine::Prefs::Read(key);
    std::int64_t sound = range.fallback;
    const char* problem = nullptr;
    switch (value.kind) {
        case StoredValue::Kind::Missing: return range.fallback;
        case StoredValue::Kind::Integer:
            if (value.integer >= range.min && value.integer <= range.max) return static_cast<int>(value.integer);
            sound = std::clamp<std::int64_t>(value.integer, range.min, range.max);
            problem = "is out of range";
            break;
        case StoredValue::Kind::Real:
            // NaN and infinities keep the fallback; NaN would fail both comparisons in ClampTo and
            // reach llround.
            if (std::isfinite(value.real)) sound = ClampTo(value.real, range);
            problem = "is no whole number";
            break;
        case StoredValue::Kind::Text: {
            std::int64_t parsed = 0;
            const char* begin = value.text.data();
            const char* end = begin + value.text.size();
            auto [stop, ec] = std::from_chars(begin, end, parsed);
            // The whole text must parse: with 0 to 100, "250" gives 100, while "12abc" stops early
            // and keeps the fallback.
            if (ec == std::errc{} && stop == end) {
                sound = std::clamp<std::int64_t>(parsed, range.min, range.max);
            } else if (ec == std::errc::result_out_of_range) {
                // Too many digits for 64 bits still show a direction, so the sign picks the bound.
                // The text cannot be empty here, since empty text gives a different error.
                sound = value.text.front() == '-' ? range.min : range.max;
            }
            problem = "is text, not a number";
            break;
        }
        case StoredValue::Kind::Blob:
        case StoredValue::Kind::Null: problem = "is no number"; break;
    }
    engine::Log::Warnf("@{} stored {} {} {} ({} to {}); using {}", owner, key, Shown(value), problem, range.min,
                       range.max, sound);
    // Storing an in-range integer makes the next read return early, without another warning.
    engine::Prefs::SetInt(key, static_cast<int>(sound));
    return static_cast<int>(sound);
}

}  // namespace game
