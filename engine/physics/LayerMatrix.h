#pragma once
// LayerMatrix: which of the 32 physics layers meet each other (collide, touch triggers),
// and the layers' names. Symmetric; every pair meets until data says otherwise. Read from
// data/bundle/physicsLayers.json (format in data/README.md, "Physics").
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class LayerMatrix {
public:
    static constexpr int kLayers = 32;

    LayerMatrix();

    bool Collides(int a, int b) const { return (rows_[a] & LayerBit(b)) != 0; }
    // Sets both a-b and b-a. Layers outside 0-31 are refused with an assertion.
    void SetCollides(int a, int b, bool collides);
    // The layers `layer` meets, as a mask.
    LayerMask Row(int layer) const { return rows_[layer]; }

    // Layer name ("Default" for 0), or "" when unnamed; -1 for a name no layer has.
    const std::string& Name(int layer) const { return names_[layer]; }
    int NameToLayer(std::string_view name) const;

    // Replaces the matrix with the one described by `json`. On a malformed value, logs an
    // error naming `source` and the problem, leaves the matrix unchanged and returns false.
    bool Read(const nlohmann::json& json, std::string_view source);
    // Reads a JSON file; a missing or unreadable file is logged and leaves the matrix unchanged.
    bool Load(const std::filesystem::path& file);

    friend bool operator==(const LayerMatrix&, const LayerMatrix&) = default;

private:
    std::array<LayerMask, kLayers> rows_;
    std::array<std::string, kLayers> names_;
};

}  // namespace engine
