#include "engine/render/DrawBatcher.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/render/FrameSignature.h"

namespace engine {
namespace {

bool Mergeable(const DrawItem& item) { return item.mesh->vertexCount() <= DrawBatcher::kMaxMergedVertices; }

}  // namespace

DrawLook LookOf(const Material* m) {
    DrawLook look;
    if (!m) return look;
    look.lit = m->shader == "Lit";
    look.texture = m->mainTexture.get();
    look.uvTransform = {m->mainTextureScale, m->mainTextureOffset};
    return look;
}

namespace {

// An item's fingerprint: what its merged vertices are made from.
std::uint64_t ItemSignature(const DrawItem& item) {
    SignatureHasher h;
    const std::uint64_t mesh[2] = {item.mesh->id(), item.mesh->version()};
    h.Value(mesh);
    h.Value(item.model);
    h.Value(item.color);
    return h.value();
}

}  // namespace

void DrawBatcher::Build(const std::vector<DrawItem>& items) {
    singles_.clear();
    active_.clear();
    chunks_.clear();
    chunkMembers_.clear();
    rebuilt_ = 0;
    for (Group& g : groups_) g.members.clear();
    std::size_t groupCount = 0;
    // Group mergeable items by look, in order of first appearance.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!Mergeable(item)) {
            singles_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        const DrawLook look = LookOf(item.material);
        std::size_t g = 0;
        while (g < groupCount && !(groups_[g].look == look)) ++g;
        if (g == groupCount) {
            if (groupCount == groups_.size()) groups_.emplace_back();
            groups_[g].look = look;
            groups_[g].members.clear();
            ++groupCount;
        }
        groups_[g].members.push_back(static_cast<std::uint32_t>(i));
    }
    // Each look's items in chunks. A chunk ends after an item whose own fingerprint says
    // so (about one in kChunkSpread, once it has kChunkMinItems) or at kChunkVertices, so where chunks end depends on
    // the items around, not on how many came before: an item that moves, appears or
    // leaves changes only its own chunk, and the rest keep their arrays.
    for (std::size_t g = 0; g < groupCount; ++g) {
        const Group& group = groups_[g];
        if (group.members.size() < 2) {
            // A look with one item draws it alone.
            for (std::uint32_t i : group.members) singles_.push_back(i);
            continue;
        }
        Chunk chunk;
        SignatureHasher chunkHash;
        std::size_t vertices = 0;
        const auto start = [&] {
            chunk = Chunk{};
            chunk.look = group.look;
            chunk.first = chunkMembers_.size();
            chunkHash = SignatureHasher{};
            chunkHash.Value(group.look.lit);
            chunkHash.Value(group.look.texture);
            chunkHash.Value(group.look.uvTransform);
            vertices = 0;
        };
        start();
        for (std::size_t k = 0; k < group.members.size(); ++k) {
            const std::uint32_t i = group.members[k];
            const std::uint64_t signature = ItemSignature(items[i]);
            chunkHash.Value(signature);
            chunkMembers_.push_back(i);
            ++chunk.count;
            vertices += items[i].mesh->vertexCount();
            const bool last = k + 1 == group.members.size();
            if (last || (chunk.count >= kChunkMinItems && signature % kChunkSpread == 0) || vertices >= kChunkVertices) {
                chunk.signature = chunkHash.value();
                chunks_.push_back(chunk);
                start();
            }
        }
    }
    // Chunks that are what a slot already holds keep it; the others take a free slot (or
    // the one idle longest) and are rebuilt.
    for (DrawBatch& slot : slots_) slot.matched_ = false;
    for (Chunk& chunk : chunks_) {
        for (DrawBatch& slot : slots_) {
            if (slot.held_ && !slot.matched_ && slot.signature_ == chunk.signature) {
                slot.matched_ = true;
                chunk.slot = static_cast<std::size_t>(&slot - slots_.data());
                break;
            }
        }
    }
    for (Chunk& chunk : chunks_) {
        if (chunk.slot != kNoSlot) continue;
        std::size_t best = kNoSlot;
        for (std::size_t s = 0; s < slots_.size(); ++s) {
            const DrawBatch& slot = slots_[s];
            if (slot.matched_) continue;
            if (!slot.held_) {
                best = s;
                break;
            }
            if (best == kNoSlot || slot.idleBuilds_ > slots_[best].idleBuilds_) best = s;
        }
        if (best == kNoSlot) {
            best = slots_.size();
            slots_.emplace_back();
        }
        DrawBatch& slot = slots_[best];
        slot.matched_ = true;
        slot.held_ = true;
        slot.look = chunk.look;
        slot.signature_ = chunk.signature;
        slot.members_.assign(chunkMembers_.begin() + static_cast<std::ptrdiff_t>(chunk.first),
                             chunkMembers_.begin() + static_cast<std::ptrdiff_t>(chunk.first + chunk.count));
        Rebuild(slot, items);
        chunk.slot = best;
    }
    for (DrawBatch& slot : slots_) {
        if (!slot.held_ || slot.matched_) continue;
        // Idle for a while: its arrays go back.
        if (++slot.idleBuilds_ > kIdleBuildsKept) slot = DrawBatch{};
    }
    for (const Chunk& chunk : chunks_) {
        DrawBatch& slot = slots_[chunk.slot];
        slot.idleBuilds_ = 0;
        slot.slot = chunk.slot;
        slot.material = items[chunkMembers_[chunk.first]].material;
        active_.push_back(&slot);
    }
    std::sort(singles_.begin(), singles_.end());
}

namespace {

// Makes `v` empty with room for exactly `n`, keeping its storage when that is no more than
// twice what is needed: a slot that once held a big chunk does not keep its size for good,
// and one rebuilt frame after frame at about the same size allocates nothing.
template <typename T>
void ClearForExactly(std::vector<T>& v, std::size_t n) {
    if (v.capacity() < n || v.capacity() > 2 * n + 64) {
        std::vector<T> fresh;
        fresh.reserve(n);
        v.swap(fresh);
    } else {
        v.clear();
    }
}

}  // namespace

void DrawBatcher::Rebuild(DrawBatch& batch, const std::vector<DrawItem>& items) {
    std::size_t vertexCount = 0, indexCount = 0;
    for (std::uint32_t i : batch.members_) {
        vertexCount += items[i].mesh->vertexCount();
        indexCount += items[i].mesh->indices.size();
    }
    ClearForExactly(batch.vertices, vertexCount);
    ClearForExactly(batch.indices, indexCount);
    for (std::uint32_t i : batch.members_) {
        const DrawItem& item = items[i];
        const Mesh& mesh = *item.mesh;
        const auto base = static_cast<std::uint32_t>(batch.vertices.size());
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
        for (std::size_t v = 0; v < mesh.vertexCount(); ++v) {
            BatchVertex out;
            out.position = glm::vec3(item.model * glm::vec4(mesh.positions[v], 1.0f));
            out.normal = normalMatrix * (v < mesh.normals.size() ? mesh.normals[v] : glm::vec3(0, 1, 0));
            out.color = item.color * (v < mesh.colors.size() ? mesh.colors[v] : glm::vec4(1.0f));
            out.uv = v < mesh.uvs.size() ? mesh.uvs[v] : glm::vec2(0.0f);
            batch.vertices.push_back(out);
        }
        for (std::uint32_t index : mesh.indices) batch.indices.push_back(base + index);
    }
    batch.itemCount = batch.members_.size();
    batch.revision = nextRevision_++;
    ++rebuilt_;
}

}  // namespace engine
