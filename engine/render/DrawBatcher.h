#pragma once
// DrawBatcher: merges a frame's small opaque meshes that are drawn alike (lit or not, the
// same texture, tiling and offset; colours differ freely) into one world-space vertex
// array per look, so a renderer draws hundreds of track pieces in a
// handful of calls instead of one call each. A batch keeps its arrays from frame to frame
// and is rebuilt only when what it holds changed (its meshes, placements or colours).
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderFrame.h"

namespace engine {

// One merged vertex: world position, world normal (not normalised), the mesh's vertex
// colour times the item's colour, the mesh's uv. 12 floats, the renderer's vertex layout.
struct BatchVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
};

// What a batch's members share: everything of their materials but the colour, which the
// batch carries in its vertices.
struct DrawLook {
    bool lit = true;
    const Texture* texture = nullptr;
    glm::vec4 uvTransform{1, 1, 0, 0};  // tiling xy, offset zw
    bool operator==(const DrawLook&) const = default;
};

struct DrawBatch {
    // The first member's material (null: lit white); it shows the batch's look, the same
    // for every member.
    const Material* material = nullptr;
    DrawLook look;
    std::vector<BatchVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Changes whenever the arrays are rebuilt, so a renderer re-uploads only then.
    std::uint64_t revision = 0;
    std::size_t itemCount = 0;
    // The batch's place among the batcher's slots, steady while the batch does not change:
    // a renderer keeps one buffer per slot.
    std::size_t slot = 0;

private:
    friend class DrawBatcher;
    std::uint64_t signature_ = 0;         // what the arrays were built from
    std::vector<std::uint32_t> members_;  // this frame's items, indices into the list
    bool held_ = false;                   // the arrays hold a chunk (of `look`)
    bool matched_ = false;                // drawn this build
    int idleBuilds_ = 0;                  // builds since it was last drawn
};

// The look of items drawn with material `m`.
DrawLook LookOf(const Material* m);

class DrawBatcher {
public:
    // Meshes with more vertices than this are drawn on their own: moving them to world
    // space every frame would cost more than the call it saves.
    static constexpr std::size_t kMaxMergedVertices = 1024;
    // Builds a batch may go undrawn before its arrays are given back.
    static constexpr int kIdleBuildsKept = 300;
    // A look's items are merged in chunks of about this many items, at most about this
    // many vertices: a change rebuilds one chunk, not the whole look.
    static constexpr std::uint64_t kChunkSpread = 16;
    static constexpr std::size_t kChunkMinItems = 4;
    static constexpr std::size_t kChunkVertices = 8192;

    // Sorts `items` into those drawn alone (singles(), indices into items, in their order)
    // and batches() of two or more items each. Keeps every array's storage, so a steady
    // scene allocates nothing here and rebuilds no batch.
    void Build(const std::vector<DrawItem>& items);

    const std::vector<std::uint32_t>& singles() const { return singles_; }
    const std::vector<const DrawBatch*>& batches() const { return active_; }
    // Batches rebuilt by the last Build (for tests and benchmarks).
    std::size_t lastRebuildCount() const { return rebuilt_; }

private:
    void Rebuild(DrawBatch& batch, const std::vector<DrawItem>& items);

    struct Group {
        DrawLook look;
        std::vector<std::uint32_t> members;
    };
    static constexpr std::size_t kNoSlot = ~std::size_t{0};
    struct Chunk {
        DrawLook look;
        std::size_t first = 0, count = 0;  // in chunkMembers_
        std::uint64_t signature = 0;
        std::size_t slot = kNoSlot;
    };
    std::vector<Group> groups_;                // this build's looks (storage kept)
    std::vector<Chunk> chunks_;
    std::vector<std::uint32_t> chunkMembers_;  // the chunks' items, chunk after chunk
    // The merged arrays, kept across builds: a chunk that is what a slot holds draws from
    // it without a rebuild; slots idle for a while give their arrays back.
    std::vector<DrawBatch> slots_;
    std::vector<const DrawBatch*> active_;
    std::vector<std::uint32_t> singles_;
    std::uint64_t nextRevision_ = 1;
    std::size_t rebuilt_ = 0;
};

}  // namespace engine
