/*
 * Turns JSON text into settings per network, keeping a usable value wherever the input is missing
 * or wrong. Load finds and reads the file and Parse does the rest: the top object is laid over the
 * built-in defaults, then each entry of networks is laid over that result. For picks a network's
 * entry or falls back to the top values. A bad member costs only itself; text that cannot be used
 * as a whole gives the defaults.
 */
#include "game/services/ads/LocalAdSettings.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/ResourceFile.h"

namespace game {
namespace {

using nlohmann::json;

struct Problems {
    std::string_view source;
    std::vector<std::string>* out;
    void Add(std::string_view where, std::string_view what) {
        std::string line = fmt::format("{}: {}: {}", source, where, what);
        engine::Log::Error(line);
        if (out) out->push_back(std::move(line));
    }
};

// One network's object over `base`; a member of the wrong kind or range is a problem and
// keeps the base value.
LocalAdNetworkSettings ReadNetwork(const json& object, const std::string& where, LocalAdNetworkSettings base,
                                   Problems& problems) {
    if (!object.is_object()) {
        problems.Add(where, "expects an object");
        return base;
    }
    const auto number = [&](const char* key, double& out, double min, double max) {
        const auto it = object.find(key);
        if (it == object.end()) return;
        // The kind is tested first because get<double> throws on a string or an object. Both ends
        // count as in range: fillRate 1 passes, while 1.2 is reported and the base value stays.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min || it->get<double>() > max) {
            problems.Add(fmt::format("{}.{}", where, key), fmt::format("expects a number from {} to {}, got {}", min, max, it->dump()));
            return;
        }
        out = it->get<double>();
    };
    number("fillRate", base.fillRate, 0.0, 1.0);
    number("latency", base.latency, 0.0, 600.0);
    number("showSeconds", base.showSeconds, 0.0, 600.0);
    if (const auto it = object.find("rewardEarned"); it != object.end()) {
        if (it->is_boolean()) {
            base.rewardEarned = it->get<bool>();
        } else {
            problems.Add(where + ".rewardEarned", fmt::format("expects true or false, got {}", it->dump()));
        }
    }
    for (const auto& [key, value] : object.items()) {
        // The networks key is let through because Parse reads it from the top object itself.
        if (key != "fillRate" && key != "latency" && key != "showSeconds" && key != "rewardEarned" && key != "networks") {
            problems.Add(fmt::format("{}.{}", where, key), "unknown key");
        }
    }
    return base;
}

}  // namespace

const LocalAdNetworkSettings& LocalAdSettings::For(std::string_view network) const {
    const auto it = networks.find(network);
    return it == networks.end() ? defaults : it->second;
}

LocalAdSettings LocalAdSettings::Parse(std::string_view text, std::string_view source, std::vector<std::string>* out) {
    LocalAdSettings settings;
    Problems problems{source, out};
    json doc;
    try {
        if (engine::resources::FindNestingPast(text, 16)) {
            problems.Add("1:1", "nests too deep; the defaults are used");
            return settings;
        }
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // The byte in the error counts from 1, so byte 12 is offset 11; 0 is kept as 0, since the
        // unsigned value would wrap.
        const auto pos = engine::resources::PositionAt(text, e.byte > 0 ? e.byte - 1 : 0);
        problems.Add(fmt::format("{}:{}", pos.line, pos.column), fmt::format("not valid JSON ({}); the defaults are used", e.what()));
        return settings;
    } catch (const std::exception& e) {
        // Errors that carry no position end here, such as a number too large for a double.
        problems.Add("1:1", fmt::format("not valid JSON ({}); the defaults are used", e.what()));
        return settings;
    }
    if (!doc.is_object()) {
        problems.Add("1:1", "expects an object; the defaults are used");
        return settings;
    }
    settings.defaults = ReadNetwork(doc, "(top)", settings.defaults, problems);
    if (const auto it = doc.find("networks"); it != doc.end()) {
        if (!it->is_object()) {
            problems.Add("networks", "expects an object of networks");
        } else {
            for (const auto& [name, value] : it->items()) {
                // With fillRate 0.5 at the top and only latency 3 in the entry, the network gets
                // 0.5, 3 and the built-in 5 show seconds. That is why the top object is read
                // first.
                settings.networks[name] = ReadNetwork(value, "networks." + name, settings.defaults, problems);
            }
        }
    }
    return settings;
}

LocalAdSettings LocalAdSettings::Load(const std::filesystem::path& userDataDir) {
    if (userDataDir.empty()) return {};
    const std::filesystem::path file = userDataDir / kFileName;
    std::error_code ec;
    // With ec a failed lookup does not throw and counts as a missing file.
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open is caught here. An empty file gets through and is reported by Parse as invalid
    // JSON.
    if (!in && !in.eof()) {
        engine::Log::Errorf("{}: cannot be read; the ad defaults are used", file.string());
        return {};
    }
    return Parse(text.str(), file.string());
}

}  // namespace game
