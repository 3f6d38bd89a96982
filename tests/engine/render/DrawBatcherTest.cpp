// Merging the frame's small meshes: what shares a batch (the look, not the material or
// colour), what is drawn alone, the merged vertices standing where the items did, and
// batches rebuilt only when what they hold changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawBatcher.h"
#include "engine/render/MeshPrimitives.h"

namespace engine {
namespace {

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

DrawItem Item(std::shared_ptr<const Mesh> mesh, const Material* material, glm::vec3 at, glm::vec4 color = glm::vec4(1.0f)) {
    DrawItem d;
    d.mesh = std::move(mesh);
    d.material = material;
    d.color = color;
    d.model = glm::translate(glm::mat4(1.0f), at);
    return d;
}

class DrawBatcherTest : public ::testing::Test {
protected:
    DrawBatcherTest() {
        auto coloured = std::make_shared<Mesh>(primitives::Box({1, 2, 1}));
        coloured->SetUniformColor({0.5f, 1, 1, 1});
        box = coloured;
        red.SetColor({1, 0, 0, 1});
        blue.SetColor({0, 0, 1, 1});
        unlit.shader = "Unlit";
        tiled.mainTextureScale = {4, 1};
    }
    std::shared_ptr<const Mesh> box;
    std::shared_ptr<const Mesh> big = std::make_shared<Mesh>(primitives::Sphere(1.0f, 64, 32));
    Material red, blue, unlit, tiled;
    DrawBatcher batcher;
};

TEST_F(DrawBatcherTest, ItemsDrawnAlikeShareOneBatchInWorldSpace) {
    // Two materials that differ only in colour: one batch; the colours go to the vertices.
    glm::mat4 turned = glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0, 5}), glm::radians(90.0f), {0, 1, 0});
    std::vector<DrawItem> items = {Item(box, &red, {10, 0, 0}, {1, 0, 0, 1}), Item(box, &blue, {0, 0, 5}, {0, 0, 1, 1})};
    items[1].model = turned;
    batcher.Build(items);
    ASSERT_EQ(batcher.batches().size(), 1u);
    EXPECT_TRUE(batcher.singles().empty());
    const DrawBatch& b = *batcher.batches()[0];
    EXPECT_EQ(b.itemCount, 2u);
    EXPECT_EQ(b.material, &red) << "the first member's material shows the look";
    const std::size_t n = box->vertexCount();
    ASSERT_EQ(b.vertices.size(), 2 * n);
    ASSERT_EQ(b.indices.size(), 2 * box->indices.size());
    for (std::size_t v = 0; v < n; ++v) {
        EXPECT_TRUE(Near(b.vertices[v].position, box->positions[v] + glm::vec3(10, 0, 0)));
        EXPECT_TRUE(Near(b.vertices[n + v].position, glm::vec3(turned * glm::vec4(box->positions[v], 1.0f))));
        EXPECT_TRUE(Near(b.vertices[n + v].normal, glm::mat3(turned) * box->normals[v])) << "normals turn too";
        EXPECT_EQ(b.vertices[v].color, glm::vec4(0.5f, 0, 0, 1)) << "vertex colour times the item's";
        EXPECT_EQ(b.vertices[n + v].color, glm::vec4(0, 0, 1, 1));
        EXPECT_EQ(b.vertices[v].uv, box->uvs[v]);
    }
    for (std::size_t i = 0; i < box->indices.size(); ++i) {
        EXPECT_EQ(b.indices[i], box->indices[i]);
        EXPECT_EQ(b.indices[box->indices.size() + i], box->indices[i] + n) << "the second item's indices move on";
    }
}

TEST_F(DrawBatcherTest, LooksSplitBatchesAndBigOrLoneMeshesDrawAlone) {
    const std::vector<DrawItem> items = {
        Item(box, &red, {0, 0, 0}),   Item(big, &red, {1, 0, 0}),   Item(box, &unlit, {2, 0, 0}),
        Item(box, &tiled, {3, 0, 0}), Item(box, &blue, {4, 0, 0}),  Item(box, &unlit, {5, 0, 0}),
        Item(box, nullptr, {6, 0, 0}), Item(box, &tiled, {7, 0, 0}),
    };
    batcher.Build(items);
    // Lit plain (red, blue and no material at all), unlit, tiled: three batches; the big
    // sphere is drawn alone.
    std::size_t merged = 0;
    std::vector<DrawLook> looks;
    for (const DrawBatch* b : batcher.batches()) {
        merged += b->itemCount;
        if (std::find(looks.begin(), looks.end(), b->look) == looks.end()) looks.push_back(b->look);
    }
    EXPECT_EQ(looks.size(), 3u);
    EXPECT_EQ(merged, 7u) << "everything but the big sphere is merged";
    EXPECT_EQ(batcher.singles(), (std::vector<std::uint32_t>{1})) << "the big sphere alone";

    // A look with a single item draws it alone; singles keep the list's order.
    const std::vector<DrawItem> lone = {Item(box, &unlit, {0, 0, 0}), Item(big, &red, {1, 0, 0}),
                                        Item(box, &tiled, {2, 0, 0}), Item(box, &red, {3, 0, 0})};
    batcher.Build(lone);
    EXPECT_TRUE(batcher.batches().empty());
    EXPECT_EQ(batcher.singles(), (std::vector<std::uint32_t>{0, 1, 2, 3}));
}

// A long row of track pieces of one look is merged in chunks: a piece that moves or leaves
// rebuilds the chunk it was in, not the whole row, and every piece is still drawn once.
TEST_F(DrawBatcherTest, ALongRowIsMergedInChunksThatChangeAlone) {
    std::vector<DrawItem> items;
    for (int i = 0; i < 300; ++i) items.push_back(Item(box, &red, {0, 0, static_cast<float>(i)}));
    const auto drawnPieces = [&] {
        std::vector<int> seen(300, 0);
        std::size_t vertices = 0;
        for (const DrawBatch* b : batcher.batches()) {
            vertices += b->vertices.size();
            for (std::size_t v = 0; v < b->vertices.size(); v += box->vertexCount()) {
                const float z = b->vertices[v].position.z - box->positions[0].z;
                ++seen[static_cast<std::size_t>(std::lround(z))];
            }
        }
        EXPECT_EQ(vertices % box->vertexCount(), 0u);
        return seen;
    };
    batcher.Build(items);
    const std::size_t chunks = batcher.batches().size();
    EXPECT_GT(chunks, 4u) << "300 pieces are not one batch";
    EXPECT_LT(chunks, 100u) << "nor a batch each";
    EXPECT_EQ(drawnPieces(), std::vector<int>(300, 1));

    items[150].color = {0, 1, 0, 1};
    batcher.Build(items);
    EXPECT_EQ(batcher.lastRebuildCount(), 1u) << "one piece changed: one chunk rebuilt";

    // The first piece leaves view: the chunks after it are still what they were.
    items.erase(items.begin());
    batcher.Build(items);
    EXPECT_LE(batcher.lastRebuildCount(), 2u);
    std::vector<int> expected(300, 1);
    expected[0] = 0;
    EXPECT_EQ(drawnPieces(), expected);
}

// A slot that held a long row and is then given a short one holds about the short one's
// arrays, not the row's: the merged arrays of a race are what its view shows, not the
// largest chunk each slot ever held.
TEST_F(DrawBatcherTest, ARebuiltBatchHoldsAboutWhatItsItemsNeed) {
    // Balls just small enough to merge: chunks of several thousand vertices.
    const auto ball = std::make_shared<const Mesh>(primitives::Sphere(1.0f, 30, 30));
    ASSERT_LE(ball->vertexCount(), DrawBatcher::kMaxMergedVertices);
    std::vector<DrawItem> row;
    for (int i = 0; i < 40; ++i) row.push_back(Item(ball, &red, {0, 0, 2.0f * static_cast<float>(i)}));
    batcher.Build(row);
    std::vector<DrawItem> few;
    for (int i = 0; i < 40; ++i) few.push_back(Item(box, &red, {5, 0, static_cast<float>(i)}));
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        batcher.Build(few);
        std::size_t pieces = 0;
        for (const DrawBatch* b : batcher.batches()) {
            pieces += b->itemCount;
            EXPECT_EQ(b->vertices.size(), b->itemCount * box->vertexCount());
            EXPECT_LE(b->vertices.capacity(), 2 * b->vertices.size() + 64);
            EXPECT_LE(b->indices.capacity(), 2 * b->indices.size() + 64);
        }
        EXPECT_EQ(pieces, few.size());
        few[frame].model[3].y += 1.0f;  // the next build rebuilds that piece's chunk in place
    }
}

TEST_F(DrawBatcherTest, BatchesAreRebuiltOnlyWhenTheirItemsChange) {
    auto editable = std::make_shared<Mesh>(primitives::Box());
    std::vector<DrawItem> items = {Item(box, &red, {0, 0, 0}), Item(box, &blue, {1, 0, 0}),
                                   Item(box, &unlit, {2, 0, 0}), Item(editable, &unlit, {3, 0, 0})};
    batcher.Build(items);
    ASSERT_EQ(batcher.batches().size(), 2u);
    EXPECT_EQ(batcher.lastRebuildCount(), 2u);
    const std::uint64_t lit = batcher.batches()[0]->revision, flat = batcher.batches()[1]->revision;
    const std::size_t litSlot = batcher.batches()[0]->slot;

    batcher.Build(items);
    EXPECT_EQ(batcher.lastRebuildCount(), 0u) << "a steady frame rebuilds nothing";
    EXPECT_EQ(batcher.batches()[0]->revision, lit);

    struct Change {
        const char* what;
        void (*apply)(std::vector<DrawItem>&, Mesh&);
        bool litRebuilt, flatRebuilt;
    };
    const Change changes[] = {
        {"an item moves", [](std::vector<DrawItem>& v, Mesh&) { v[1].model[3].y += 0.01f; }, true, false},
        {"an item's colour", [](std::vector<DrawItem>& v, Mesh&) { v[0].color.g = 0.5f; }, true, false},
        {"a mesh is edited", [](std::vector<DrawItem>&, Mesh& m) { m.MarkChanged(); }, false, true},
        {"an item leaves", [](std::vector<DrawItem>& v, Mesh&) { v.erase(v.begin() + 2); v.push_back(v.back()); },
         false, true},
    };
    std::uint64_t litRevision = lit, flatRevision = flat;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply(items, *editable);
        batcher.Build(items);
        ASSERT_EQ(batcher.batches().size(), 2u);
        EXPECT_EQ(batcher.batches()[0]->revision != litRevision, c.litRebuilt);
        EXPECT_EQ(batcher.batches()[1]->revision != flatRevision, c.flatRebuilt);
        EXPECT_EQ(batcher.batches()[0]->slot, litSlot) << "a look keeps its slot";
        litRevision = batcher.batches()[0]->revision;
        flatRevision = batcher.batches()[1]->revision;
    }
    // After a change the merged vertices follow it.
    EXPECT_TRUE(Near(batcher.batches()[0]->vertices[box->vertexCount()].position,
                     box->positions[0] + glm::vec3(1, 0.01f, 0)));
}

}  // namespace
}  // namespace engine
