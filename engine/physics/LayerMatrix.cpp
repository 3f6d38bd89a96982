/*
 * Keeps which of the physics layers collide with each other, as one bit mask per layer, along with
 * the layers' names, and fills both from JSON. Load parses a file and hands the result to Read,
 * which checks each entry and builds a new matrix through SetCollides. The new matrix replaces the
 * current one only after the whole document has passed. The "only" and "ignore" rules can just
 * clear pairs from a matrix that starts with everything colliding, so their order does not matter.
 */
#include "engine/physics/LayerMatrix.h"

#include <optional>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/resources/ResourceFile.h"

namespace engine {
namespace {

// A layer number written as a JSON object key ("9") or value (9); -1 when it is not one.
int LayerFromKey(const std::string& key) {
    // Two characters at most keep v below 100, so it cannot overflow: "9" and "09" both give 9,
    // "32" gives -1.
    if (key.empty() || key.size() > 2) return -1;
    int v = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v < LayerMatrix::kLayers ? v : -1;
}

int LayerFromValue(const nlohmann::json& j) {
    if (!j.is_number_integer()) return -1;
    // Taken as 64 bits so the range is checked before narrowing: 4294967305 cut to 32 bits would
    // pass as layer 9.
    const auto v = j.get<std::int64_t>();
    return v >= 0 && v < LayerMatrix::kLayers ? static_cast<int>(v) : -1;
}

// A value as JSON text for a message; bytes that are not UTF-8 are replaced, not thrown on.
std::string Shown(const nlohmann::json& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

LayerMatrix::LayerMatrix() {
    rows_.fill(kAllLayers);
    names_[0] = "Default";
}

void LayerMatrix::SetCollides(int a, int b, bool collides) {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) {
        Log::Assert(false, fmt::format("LayerMatrix::SetCollides({}, {}): layers are 0-31", a, b));
        return;
    }
    // Both rows change together, which keeps the matrix symmetric: either layer's mask gives the
    // same answer for the pair.
    if (collides) {
        rows_[a] |= LayerBit(b);
        rows_[b] |= LayerBit(a);
    } else {
        rows_[a] &= ~LayerBit(b);
        rows_[b] &= ~LayerBit(a);
    }
}

int LayerMatrix::NameToLayer(std::string_view name) const {
    // Layers without a name hold an empty string, so an empty query would otherwise match the
    // first of them. For a duplicated name the lowest layer wins.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayers; ++i) {
        if (names_[i] == name) return i;
    }
    return -1;
}

bool LayerMatrix::Read(const nlohmann::json& json, std::string_view source) {
    auto fail = [&](const std::string& problem) {
        Log::Errorf("{}: {}; the layer matrix is unchanged", source, problem);
        return false;
    };
    if (!json.is_object()) return fail("expects an object with \"names\", \"only\" and \"ignore\"");
    // Starts from the defaults, not the current state, so names and rules absent from the JSON are
    // dropped.
    LayerMatrix next;
    for (const auto& [key, value] : json.items()) {
        if (!key.empty() && key[0] == '_') continue;
        if (key == "names") {
            if (!value.is_object()) return fail("\"names\" expects an object of layer number to name");
            for (const auto& [layer, name] : value.items()) {
                const int l = LayerFromKey(layer);
                if (l < 0) return fail(fmt::format("\"names\": \"{}\" is not a layer 0-31", layer));
                if (!name.is_string()) return fail(fmt::format("\"names\".\"{}\" expects a string", layer));
                next.names_[l] = name.get<std::string>();
            }
        } else if (key == "only") {
            if (!value.is_object()) return fail("\"only\" expects an object of layer number to a list of layers");
            for (const auto& [layer, list] : value.items()) {
                const int l = LayerFromKey(layer);
                if (l < 0) return fail(fmt::format("\"only\": \"{}\" is not a layer 0-31", layer));
                if (!list.is_array()) return fail(fmt::format("\"only\".\"{}\" expects an array of layers", layer));
                LayerMask keep = 0;
                for (const auto& other : list) {
                    const int o = LayerFromValue(other);
                    if (o < 0) return fail(fmt::format("\"only\".\"{}\": {} is not a layer 0-31", layer, Shown(other)));
                    keep |= LayerBit(o);
                }
                // With "8": [9], layer 8 loses every layer but 9, itself included. If 9 has a list
                // without 8, that pair is cleared too.
                for (int o = 0; o < kLayers; ++o) {
                    if (!(keep & LayerBit(o))) next.SetCollides(l, o, false);
                }
            }
        } else if (key == "ignore") {
            if (!value.is_array()) return fail("\"ignore\" expects an array of [layer, layer] pairs");
            for (const auto& pair : value) {
                // A wrong shape also becomes -1, so one check covers both errors. [9, 9] stops
                // layer 9 colliding with itself.
                const int a = pair.is_array() && pair.size() == 2 ? LayerFromValue(pair[0]) : -1;
                const int b = pair.is_array() && pair.size() == 2 ? LayerFromValue(pair[1]) : -1;
                if (a < 0 || b < 0) return fail(fmt::format("\"ignore\": {} is not a pair of layers 0-31", Shown(pair)));
                next.SetCollides(a, b, false);
            }
        } else {
            return fail(fmt::format("unknown key \"{}\"", key));
        }
    }
    *this = next;
    return true;
}

bool LayerMatrix::Load(const std::filesystem::path& file) {
    // An unreadable or unparsable file is logged by the reader, with the line and column.
    std::optional<nlohmann::json> json = resources::ReadJsonFile(file);
    return json && Read(*json, file.string());
}

}  // namespace engine
