#include "game/framework/LevelLoop.h"

#include <cstdint>
#include <exception>
#include <memory>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {

// "string \"six\"", "number 5.5", "a list of 2": what a content author wrote instead.
std::string Describe(const nlohmann::json& value) {
    if (value.is_array()) return fmt::format("a list of {}", value.size());
    if (value.is_object()) return "an object";
    // type_name and dump both give "null", so the general form below would print it twice.
    if (value.is_null()) return "null";
    return fmt::format("{} {}", value.type_name(), value.dump());
}

// Reads member `name` into `out` if present; false with `problem` when it is present but no int.
bool ReadInt(const nlohmann::json& json, const char* name, int& out, std::string& problem) {
    auto it = json.find(name);
    if (it == json.end()) return true;
    // Unsigned values are tested as such first: 18446744073709551615 read as a signed 64-bit
    // number would become -1 and pass the range test below.
    if (it->is_number_unsigned()) {
        if (it->get<std::uint64_t>() > INT32_MAX) {
            problem = fmt::format("{}: expects an integer, got {}", name, Describe(*it));
            return false;
        }
    } else if (!it->is_number_integer() || it->get<std::int64_t>() < INT32_MIN || it->get<std::int64_t>() > INT32_MAX) {
        problem = fmt::format("{}: expects an integer, got {}", name, Describe(*it));
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace

bool LevelLoop::Read(const nlohmann::json& json, LevelLoop& out, std::string& problem) {
    if (!json.is_object()) {
        problem = fmt::format("expects an object {{\"min\": int, \"max\": int}}, got {}", Describe(json));
        return false;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() != "min" && it.key() != "max") {
            problem = fmt::format("{}: unknown key", it.key());
            return false;
        }
    }
    LevelLoop loop = out;
    if (!ReadInt(json, "min", loop.levelLoopMin, problem) || !ReadInt(json, "max", loop.levelLoopMax, problem)) {
        return false;
    }
    // Past max the cycle runs min .. max - 1 and then min - 1, so min - 1 is a level too.
    if (loop.levelLoopMin < 2 || loop.levelLoopMin > loop.levelLoopMax) {
        problem = fmt::format("need 2 <= min <= max, got {}..{}", loop.levelLoopMin, loop.levelLoopMax);
        return false;
    }
    if (loop.levelLoopMax > kMaxLevels) {
        problem = fmt::format("max: expects at most {} levels, got {}", kMaxLevels, loop.levelLoopMax);
        return false;
    }
    out = loop;
    return true;
}

LevelLoop LevelLoop::Load() {
    const LevelLoop defaults;
    std::shared_ptr<const engine::JsonAsset> asset;
    try {
        asset = engine::Resources::Load<engine::JsonAsset>(kResource);
    } catch (const std::exception& e) {
        // A reader that lets a JSON error through (a number too large for a double) must
        // not take the game down: the file counts as unreadable.
        engine::Log::Errorf("@LevelLoop {}: does not read ({}); using {}..{}", kResource, e.what(),
                            defaults.levelLoopMin, defaults.levelLoopMax);
        return defaults;
    }
    if (!asset) return defaults;  // missing or unparsable: the loader has logged the file and why
    LevelLoop loop;
    std::string problem;
    if (!Read(asset->json, loop, problem)) {
        engine::Log::Errorf("@LevelLoop {}: {}; using {}..{}", kResource, problem, defaults.levelLoopMin,
                            defaults.levelLoopMax);
        return defaults;
    }
    return loop;
}

// With 6..50, span is 44: level 51 gives 6 and 94 gives 49; at 95, over is 45 and wraps to 0,
// giving 5, and 96 gives 6 again.
int AssetLevelFor(int level, const LevelLoop& loop) {
    if (level <= loop.levelLoopMax) return level;
    int over = level - loop.levelLoopMax;
    const int span = loop.levelLoopMax - loop.levelLoopMin;
    if (over > span) over %= span + 1;
    return loop.levelLoopMin + over - 1;
}

}  // namespace game
