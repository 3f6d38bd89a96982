#pragma once
// AssetId: a process-unique number for a mesh or texture, so a renderer can keep one GPU
// copy per asset. Copying an asset gives the copy a new id; moving keeps it.
#include <cstdint>

namespace engine {

struct AssetId {
    AssetId();
    AssetId(const AssetId&) : AssetId() {}
    AssetId(AssetId&&) noexcept = default;
    AssetId& operator=(const AssetId&) {
        *this = AssetId();
        return *this;
    }
    AssetId& operator=(AssetId&&) noexcept = default;
    std::uint64_t value;
};

}  // namespace engine
