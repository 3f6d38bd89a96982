#include "game/framework/LevelLoop.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {

// Reads member `name` into `out` if present; false when it is present but no int.
bool ReadInt(const nlohmann::json& json, const char* name, int& out) {
    auto it = json.find(name);
    if (it == json.end()) return true;
    if (it->is_number_unsigned()) {
        if (it->get<std::uint64_t>() > INT32_MAX) return false;
    } else if (!it->is_number_integer() || it->get<std::int64_t>() < INT32_MIN || it->get<std::int64_t>() > INT32_MAX) {
        return false;
    }
    out = it->get<int>();
    return true;
}

}  // namespace

LevelLoop LevelLoop::Load() {
    const LevelLoop defaults;
    auto asset = engine::Resources::Load<engine::JsonAsset>(kResource);
    if (!asset) return defaults;  // missing or unparsable: the loader has logged the file and why
    const nlohmann::json& json = asset->json;
    if (!json.is_object()) {
        engine::Log::Errorf("@LevelLoop {}: expected an object with \"min\" and \"max\"; using {}..{}", kResource,
                            defaults.levelLoopMin, defaults.levelLoopMax);
        return defaults;
    }
    LevelLoop loop;
    if (!ReadInt(json, "min", loop.levelLoopMin) || !ReadInt(json, "max", loop.levelLoopMax)) {
        engine::Log::Errorf("@LevelLoop {}: \"min\" and \"max\" must be integers; using {}..{}", kResource,
                            defaults.levelLoopMin, defaults.levelLoopMax);
        return defaults;
    }
    if (loop.levelLoopMin < 1 || loop.levelLoopMin > loop.levelLoopMax) {
        engine::Log::Errorf("@LevelLoop {}: need 1 <= min <= max, got {}..{}; using {}..{}", kResource,
                            loop.levelLoopMin, loop.levelLoopMax, defaults.levelLoopMin, defaults.levelLoopMax);
        return defaults;
    }
    return loop;
}

int AssetLevelFor(int level, const LevelLoop& loop) {
    if (level <= loop.levelLoopMax) return level;
    int over = level - loop.levelLoopMax;
    const int span = loop.levelLoopMax - loop.levelLoopMin;
    if (over > span) over %= span + 1;
    return loop.levelLoopMin + over - 1;
}

}  // namespace game
