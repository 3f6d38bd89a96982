/*
 * Numbers assets from one process-wide atomic counter that starts at 1.
 */
#include "engine/render/AssetId.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextAssetId{1};
}  // namespace

AssetId::AssetId() : value(nextAssetId.fetch_add(1)) {}

}  // namespace engine
