#pragma once
// GlRenderer: draws the loaded scenes with OpenGL (3.3 core, kept to the ES 3.0 subset):
// sky (gradient or cube), lit and unlit meshes with fog, then camera-facing billboards, each
// particle system in one draw from a vertex buffer reused frame to frame. The scene is drawn
// into an offscreen target at the resolution scale and stretched to the window; the UI
// (GRoot's draw list) is drawn over it at full window resolution. Can write the finished
// frame to a PNG. A frame that shows nothing new costs next to nothing: the 3D picture is
// kept while its signature (camera, settings, every drawn item) stays the same, the UI is
// drawn over it again only when its draw list changed, and when neither did (and the window
// lost nothing) the frame is not drawn at all. While the UI covers the whole window with
// opaque colour (an ad card; FramePlan) the scene is neither gathered nor drawn. Objects hosted in UI holders (ui::GoWrapper) are drawn in the UI pass at
// their holder, in painter's order with the other UI items (see DrawHosted).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineHooks.h"
#include "engine/render/DrawBatcher.h"
#include "engine/render/RenderFrame.h"
#include "engine/ui/FramePlan.h"
#include "engine/ui/UIDrawList.h"

namespace engine::ui {
class TextMeasurer;
}

namespace engine {

class SdlWindow;
class TtfFonts;
class UiRenderer;

class GlRenderer final : public RenderSystem {
public:
    explicit GlRenderer(SdlWindow& window);
    ~GlRenderer() override;

    // Compiles the shaders; false with the compiler's message when they do not build.
    bool Init(std::string& problem);
    void Render() override;

    // Writes the next rendered frame to `file` (PNG); capturePending() is false once done.
    void RequestCapture(std::string file) { captureFile_ = std::move(file); }
    bool capturePending() const { return !captureFile_.empty(); }
    // False when the last capture could not be written.
    bool lastCaptureOk() const { return lastCaptureOk_; }

    // Items drawn in the last frame (meshes, billboards), for the start-up line and benchmarks.
    std::size_t lastDrawCount() const { return lastDrawCount_; }
    // Frames since start whose 3D picture was kept, and those not drawn at all.
    std::uint64_t keptSceneCount() const { return keptScenes_; }
    std::uint64_t skippedFrameCount() const { return skippedFrames_; }
    // Frames drawn with no 3D pass, the UI covering the whole window with opaque colour.
    std::uint64_t coveredFrameCount() const { return coveredFrames_; }
    // UI items and the draw calls they took in the last frame.
    std::size_t lastUiItemCount() const { return plan_.ui.size(); }
    std::size_t lastUiBatchCount() const;

    // Measures text with the fonts the UI is drawn with (for UIConfig::SetTextMeasurer).
    std::shared_ptr<ui::TextMeasurer> textMeasurer() const;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        std::uint64_t version = 0;
        std::weak_ptr<const Mesh> source;
    };
    // A merged batch's buffers and the revision they hold.
    struct GpuBatch {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        std::uint64_t revision = 0;
        std::size_t vertexBytes = 0, indexBytes = 0;  // allocated sizes
    };
    struct GpuTexture {
        unsigned id = 0;
        std::uint64_t version = 0;
        std::weak_ptr<const Texture> source;
    };

    const GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
    unsigned Bind(const std::shared_ptr<const Texture>& texture);
    void EnsureTarget(int width, int height);
    void ClearTarget();
    // After the opaque meshes, before the billboards.
    void DrawSky();
    void DrawGradientSky();
    void DrawCubeSky();
    void UploadParticles(const RenderFrame& frame);
    // `inUi`: a hosted object drawn over the UI (no depth test); `mirrored`: its placement
    // flips handedness, so front faces wind the other way.
    // `batcher`: the frame's items sorted into singles and merged batches (the main view);
    // null draws every item on its own.
    void DrawOpaque(const RenderFrame& frame, bool inUi = false, bool mirrored = false,
                    const DrawBatcher* batcher = nullptr);
    const GpuBatch& Upload(const DrawBatch& batch);
    void DrawBillboards(const RenderFrame& frame);
    // Draws the object hosted by a NativeObject draw item over the UI at its holder.
    void DrawHosted(const ui::UIDrawItem& item, float scale, int width, int height);
    void Capture(int width, int height);
    void DropUnused();
    // The fingerprint of the UI draw list's items that show (from the plan's first on); `live`
    // is set when they host objects, whose look the list does not show (drawn every frame).
    std::uint64_t UiSignature(float scale, int width, int height, bool& live) const;

    SdlWindow& window_;
    FramePlanner planner_;
    FramePlan plan_;  // this frame's scene and UI draw list
    RenderFrame hostedFrame_;  // reused for each object hosted in the UI
    unsigned meshProgram_ = 0, skyProgram_ = 0, emptyVao_ = 0, whiteTexture_ = 0;
    unsigned fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    DrawBatcher batcher_;
    std::vector<GpuBatch> batches_;  // by DrawBatch::slot
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::vector<float> vertexScratch_;
    // Particle quads: one dynamic buffer for the frame's particles, indices for as many
    // quads as were ever drawn at once (they only grow).
    unsigned particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
    std::size_t particleVertexCapacity_ = 0, particleQuadCapacity_ = 0;
    std::vector<float> particleVertices_;
    std::vector<std::uint32_t> particleIndices_;
    // The cube sky's texture and the faces it was made from (id and version per face).
    unsigned cubeProgram_ = 0, cubeTexture_ = 0;
    std::uint64_t cubeFaceIds_[6] = {}, cubeFaceVersions_[6] = {};
    // The UI over the frame: its fonts, renderer and the draw list, reused each frame.
    std::shared_ptr<TtfFonts> fonts_;
    std::unique_ptr<UiRenderer> ui_;
    unsigned uiProgram_ = 0;
    std::string captureFile_;
    bool lastCaptureOk_ = true;
    std::size_t lastDrawCount_ = 0;
    std::uint64_t frames_ = 0;
    // What the offscreen target and the window show now (valid while `drawn_`).
    bool drawn_ = false;
    std::uint64_t sceneSignature_ = 0, uiSignature_ = 0;
    std::uint64_t keptScenes_ = 0, skippedFrames_ = 0, coveredFrames_ = 0;
};

}  // namespace engine
