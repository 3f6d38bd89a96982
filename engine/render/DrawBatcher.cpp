#include "engine/render/DrawBatcher.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>

namespace engine {
namespace {

// FNV-1a over raw bytes: a cheap fingerprint of what a batch is built from.
void Mix(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ull;
    }
}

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

}  // namespace

void DrawBatcher::Build(const std::vector<DrawItem>& items) {
    singles_.clear();
    active_.clear();
    rebuilt_ = 0;
    for (DrawBatch& slot : slots_) slot.members_.clear();
    // Group mergeable items by look.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!Mergeable(item)) {
            singles_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        const DrawLook look = LookOf(item.material);
        auto slot = std::find_if(slots_.begin(), slots_.end(),
                                 [&](const DrawBatch& b) { return b.held_ && b.look == look; });
        if (slot == slots_.end()) {
            slot = std::find_if(slots_.begin(), slots_.end(), [](const DrawBatch& b) { return !b.held_; });
            if (slot == slots_.end()) slot = slots_.insert(slots_.end(), DrawBatch{});
            slot->held_ = true;
            slot->look = look;
            slot->signature_ = 0;
        }
        if (slot->members_.empty()) slot->material = item.material;
        slot->members_.push_back(static_cast<std::uint32_t>(i));
    }
    // A look with one item draws it alone; the rest become batches, rebuilt when
    // their contents changed.
    for (DrawBatch& batch : slots_) {
        if (!batch.held_) continue;
        if (batch.members_.empty()) {
            if (++batch.idleBuilds_ > kIdleBuildsKept) batch = DrawBatch{};
            continue;
        }
        batch.idleBuilds_ = 0;
        if (batch.members_.size() < 2) {
            singles_.push_back(batch.members_.front());
            continue;
        }
        std::uint64_t signature = 0xcbf29ce484222325ull;
        for (std::uint32_t i : batch.members_) {
            const DrawItem& item = items[i];
            const std::uint64_t mesh[2] = {item.mesh->id(), item.mesh->version()};
            Mix(signature, mesh, sizeof(mesh));
            Mix(signature, &item.model, sizeof(item.model));
            Mix(signature, &item.color, sizeof(item.color));
        }
        if (batch.signature_ != signature || batch.revision == 0) {
            batch.signature_ = signature;
            Rebuild(batch, items);
        }
        batch.slot = static_cast<std::size_t>(&batch - slots_.data());
        active_.push_back(&batch);
    }
    std::sort(singles_.begin(), singles_.end());
}

void DrawBatcher::Rebuild(DrawBatch& batch, const std::vector<DrawItem>& items) {
    batch.vertices.clear();
    batch.indices.clear();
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
