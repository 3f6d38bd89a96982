#pragma once
// RenderFrame: everything a renderer needs to draw one frame, gathered from the loaded
// scenes by RenderFrameBuilder: the main camera's matrices, the light, the scene's render
// settings as they stand this frame (RenderSettings::Current, with the camera's own Skybox
// material over the scene's sky), the meshes to draw and the camera-facing billboards (text, sprites and particle
// systems, each system one batch of quads). Backends (the GL renderer)
// only consume it, so what is drawn is decided, and tested, without a GPU.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class GameObject;
class ParticleSystem;
class ParticleSystemRenderer;

struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    const Material* material = nullptr;  // null: lit white
    glm::vec4 color{1.0f};               // property block's "_Color", else the material's
    glm::mat4 model{1.0f};               // local to world
};

// One particle as the renderer draws it: a camera-facing square in world space.
struct ParticleQuad {
    glm::vec3 position{0.0f};  // world centre, metres
    float size = 1.0f;         // edge length, metres
    float rotation = 0.0f;     // radians about the view axis, counter-clockwise on screen
    glm::vec4 color{1.0f};     // the particle's colour (the batch tint not applied)
    float distance = 0.0f;     // from the camera, metres
};

// A camera-facing quad set (text, sprite, particle system), drawn after the scene, far
// ones first. A particle batch has no mesh: it is particleCount quads of
// RenderFrame::particles from firstParticle on, already sorted far to near.
struct BillboardItem {
    std::shared_ptr<const Mesh> mesh;       // in the billboard plane: x right, y up, metres
    std::shared_ptr<const Texture> texture; // null: vertex colours only
    glm::vec4 color{1.0f};                  // tint (multiplies every vertex or particle colour)
    glm::vec3 position{0.0f};               // world centre (a batch: the particles' mean)
    glm::vec2 scale{1.0f, 1.0f};
    float distance = 0.0f;                  // from the camera, metres
    std::uint32_t firstParticle = 0;
    std::uint32_t particleCount = 0;        // > 0: a particle batch
};

struct RenderFrame {
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraRight{1, 0, 0};
    glm::vec3 cameraUp{0, 1, 0};
    CameraClear clear = CameraClear::Skybox;
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};

    bool hasLight = false;
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels (unit)
    glm::vec4 lightColor{1.0f};                   // colour x intensity

    RenderSettings settings;
    std::vector<DrawItem> opaque;
    std::vector<BillboardItem> billboards;
    std::vector<ParticleQuad> particles;    // every batch's quads, batch by batch
};

class RenderFrameBuilder {
public:
    RenderFrameBuilder();
    ~RenderFrameBuilder();
    RenderFrameBuilder(const RenderFrameBuilder&) = delete;
    RenderFrameBuilder& operator=(const RenderFrameBuilder&) = delete;

    // Fills `out` for a view of `aspect` (width / height). Keeps the vectors' storage, so a
    // steady scene allocates nothing here.
    // Skips hosted objects (roots on kHostedLayer, with all below them) and meshes whose
    // bounding sphere lies wholly outside the camera's view (beyond a side, the near or the
    // far plane): they would not show a pixel. Through a perspective camera a MeshFilter
    // with a far mesh shows it once the camera is farther than its farFrom.
    void Build(float aspect, RenderFrame& out);
    // Fills `out` with what `root` and the objects below it draw (the hosted-layer skip does
    // not apply), for drawing an object hosted in the UI. The view is the UI's: x right,
    // y up, looking along +z; `out` gets that camera basis, no camera matrices (the caller
    // places the subtree) and no fog. Particle sizes are multiplied by their system's scale
    // (x and y averaged), as the root's scale maps metres to UI units. Keeps the vectors'
    // storage like Build.
    void BuildForSubtree(GameObject& root, RenderFrame& out);

private:
    // `forUi`: a subtree build (hosted roots not skipped, particle sizes scaled).
    void Visit(GameObject& object, RenderFrame& out, bool forUi);
    void AddParticles(const ParticleSystem& system, const ParticleSystemRenderer* look, bool forUi, RenderFrame& out);

    // The main camera's own sky (a Skybox component) over the scene's, read again only when
    // its material changes.
    void ApplyCameraSky(const Camera& camera, RenderSettings& settings);

    // The view's six planes (xyz inward unit normal, w offset) while a camera build culls.
    bool cull_ = false;
    glm::vec4 planes_[6] = {};
    // Filters' far meshes apply: a perspective camera build (a UI subtree always draws the
    // near mesh).
    bool farMeshes_ = false;

    std::shared_ptr<const Material> skyMaterial_;  // the camera sky last read
    bool skyUsable_ = false;                       // it was a usable sky material
    RenderSettings skyCache_;                      // its sky fields
};

}  // namespace engine
