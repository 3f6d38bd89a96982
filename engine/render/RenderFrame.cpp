/*
 * Flattens the object tree into the lists a frame is drawn from: opaque meshes, billboards and
 * particle quads, plus camera, light and settings. Build does this for the main camera's view of
 * the active and persistent scenes, and BuildForSubtree for one object shown in the UI. Both clear
 * the output, set the culling and far-mesh switches that Visit reads, walk the objects depth first
 * and then sort the billboards far to near. The builder also keeps the last parsed sky material
 * between frames.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Billboard.h"
#include "engine/render/HostedLayer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Skybox.h"

namespace engine {
namespace {

// One unit quad shared by every sprite (scaled per sprite).
std::shared_ptr<const Mesh> SpriteQuad() {
    // Built on the first call and kept for the rest of the run. The v coordinate is flipped
    // against y: the bottom corners at y = -0.5 have v = 1 and the top ones v = 0. Triangle 0, 1,
    // 2 turns counter-clockwise seen from +z, matching the normals.
    static const std::shared_ptr<const Mesh> quad = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "SpriteQuad";
        m->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        m->normals.assign(4, glm::vec3(0, 0, 1));
        m->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        m->colors.assign(4, glm::vec4(1.0f));
        m->indices = {0, 1, 2, 0, 2, 3};
        return m;
    }();
    return quad;
}

// The six planes of the view volume of `viewProjection` (left, right, bottom, top, near,
// far), each with its normal pointing inwards and scaled to unit length.
void ViewPlanes(const glm::mat4& viewProjection, glm::vec4 (&planes)[6]) {
    // glm stores matrices by column, so row i is gathered from element i of each of the four
    // columns.
    const auto row = [&](int i) {
        return glm::vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i], viewProjection[3][i]);
    };
    const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z, so each sum or
    // difference is zero on its plane and positive inside. With x = -3 and w = 2, w + x = -1:
    // outside the left plane.
    const glm::vec4 raw[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (int i = 0; i < 6; ++i) {
        const float length = glm::length(glm::vec3(raw[i]));
        // All four components are divided, which turns the plane equation into a distance in world
        // units that can be compared with a radius. A plane without a direction becomes (0, 0, 0,
        // 1), which gives distance 1 everywhere and so rejects nothing.
        planes[i] = length > 0.0f ? raw[i] / length : glm::vec4(0, 0, 0, 1);
    }
}

// A mesh's bounding sphere placed in the world by `model`.
struct WorldSphere {
    glm::vec3 centre;
    float radius;
};

// The columns of `model` hold the scaled axes, and the longest sets the radius. With scale (1, 2,
// 3) and no shear, a radius of 0.5 becomes 1.5, enough for the most stretched axis.
WorldSphere Place(const Mesh::Bounds& bounds, const glm::mat4& model) {
    const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                  glm::length(glm::vec3(model[2]))});
    return {glm::vec3(model * glm::vec4(bounds.centre, 1.0f)), bounds.radius * scale};
}

// True when this sphere may show a pixel in the view.
bool MayShow(const WorldSphere& sphere, const glm::vec4 (&planes)[6]) {
    for (const glm::vec4& p : planes) {
        // Rejects only a sphere lying wholly behind one plane. With radius 2, a centre 1.5 outside
        // gives -1.5, which is not below -2, so it stays. A sphere beyond a corner can pass all
        // six tests, which costs a draw but hides nothing.
        if (glm::dot(glm::vec3(p), sphere.centre) + p.w < -sphere.radius) return false;
    }
    return true;
}

// The mesh a filter shows from `eye`: its far mesh once the eye is farther than farFrom
// world radii from the near mesh's centre.
const std::shared_ptr<const Mesh>& ChooseMesh(const MeshFilter& filter, const WorldSphere& sphere,
                                              const glm::vec3& eye) {
    // An empty far mesh counts as none, so the object does not vanish at a distance.
    if (!filter.farMesh || filter.farMesh->indices.empty()) return filter.mesh;
    // Squared lengths are compared to avoid a square root. With farFrom 20 and radius 0.5 the
    // reach is 10: at exactly 10 the near mesh stays, at 10.1 the far one takes over.
    const float reach = filter.farFrom * sphere.radius;
    const glm::vec3 d = sphere.centre - eye;
    return glm::dot(d, d) > reach * reach ? filter.farMesh : filter.mesh;
}

}  // namespace

RenderFrameBuilder::RenderFrameBuilder() = default;

RenderFrameBuilder::~RenderFrameBuilder() = default;

// Lays the camera's own sky over `settings`. If the Skybox is missing, disabled or without a
// usable material, the sky already in `settings` stays.
void RenderFrameBuilder::ApplyCameraSky(const Camera& camera, RenderSettings& settings) {
    const Skybox* sky = camera.GetComponent<Skybox>();
    if (!sky || !sky->enabled || !sky->material) return;
    // Parsing runs only when the material pointer changes, so a material edited in place is not
    // parsed again. Holding the shared pointer keeps the old material alive, so a new one cannot
    // appear at the same address and pass for it.
    if (sky->material != skyMaterial_) {
        skyMaterial_ = sky->material;
        // Starts from defaults so nothing from the previous sky material carries over.
        skyCache_ = RenderSettings{};
        std::string problems;
        skyUsable_ = RenderSettings::ApplySkyMaterial(*skyMaterial_, skyMaterial_->name,
                                                      fmt::format("Skybox on \"{}\"", camera.gameObject().name()),
                                                      skyCache_, problems);
        // The failure is remembered in `skyUsable_`, so a bad material is reported when it is
        // first seen and not on every frame.
        if (!skyUsable_) Log::Error(problems);
    }
    if (!skyUsable_) return;
    // Only the sky fields are copied. Assigning the whole cache would overwrite fog and the other
    // settings with defaults.
    settings.skybox = true;
    settings.skyKind = skyCache_.skyKind;
    settings.skyTop = skyCache_.skyTop;
    settings.skyHorizon = skyCache_.skyHorizon;
    settings.skyBottom = skyCache_.skyBottom;
    settings.skyFaces = skyCache_.skyFaces;
}

void RenderFrameBuilder::Build(float aspect, RenderFrame& out) {
    out.opaque.clear();
    out.billboards.clear();
    out.particles.clear();
    out.hasLight = false;
    out.hasCamera = false;

    Scene* active = SceneManager::GetActiveScene();
    out.settings = RenderSettings::Current();

    if (Camera* camera = Camera::main()) {
        ApplyCameraSky(*camera, out.settings);
        out.hasCamera = true;
        out.view = camera->ViewMatrix();
        out.projection = camera->ProjectionMatrix(aspect);
        const Transform& t = camera->transform();
        out.cameraPosition = t.position();
        out.cameraRight = t.right();
        out.cameraUp = t.up();
        // A camera that asks for a skybox when the settings have none clears to its background
        // colour instead. This has to follow ApplyCameraSky, which may turn the skybox on.
        out.clear = out.settings.skybox ? camera->clearFlags : CameraClear::SolidColor;
        out.background = camera->backgroundColor;
        // Projection times view takes world positions to clip space, so the planes come out in
        // world space like the spheres tested against them.
        ViewPlanes(out.projection * out.view, planes_);
        // Far meshes stand for size on screen, which distance sets only in perspective.
        farMeshes_ = !camera->orthographic;
    }
    // The planes are computed only when there is a camera, so without one culling is off and Visit
    // lists meshes untested.
    cull_ = out.hasCamera;

    for (Scene* scene : {active, SceneManager::GetDontDestroyOnLoadScene()}) {
        if (!scene) continue;
        for (std::size_t i = 0; i < scene->rootCount(); ++i) Visit(*scene->GetRoot(i), out, false);
    }
    // Billboards blend over what is behind them: far ones first.
    std::sort(out.billboards.begin(), out.billboards.end(),
              [](const BillboardItem& a, const BillboardItem& b) { return a.distance > b.distance; });
}

// Lists `root` and its descendants with no camera: identity matrices, no culling and near meshes
// only. With the eye at z = -10000, an item at z = 5 is 10005 away and sorts before one at z = 0,
// while moving 100 units sideways adds only about 0.5.
void RenderFrameBuilder::BuildForSubtree(GameObject& root, RenderFrame& out) {
    out.opaque.clear();
    out.billboards.clear();
    out.particles.clear();
    out.hasLight = false;
    out.hasCamera = false;
    out.view = glm::mat4(1.0f);
    out.projection = glm::mat4(1.0f);
    // Far behind the UI plane: distances then order billboards by depth along +z.
    out.cameraPosition = glm::vec3(0.0f, 0.0f, -1.0e4f);
    out.cameraRight = glm::vec3(1, 0, 0);
    out.cameraUp = glm::vec3(0, 1, 0);
    out.settings = RenderSettings::Current();
    out.settings.fog = false;
    cull_ = false;
    farMeshes_ = false;
    Visit(root, out, true);
    std::sort(out.billboards.begin(), out.billboards.end(),
              [](const BillboardItem& a, const BillboardItem& b) { return a.distance > b.distance; });
}

// Adds one quad per live particle and a single billboard that stands for the whole system. There
// must be at least one live particle, because the average position divides by their number; Visit
// checks this. `look` may be null, which gives the soft dot in white.
void RenderFrameBuilder::AddParticles(const ParticleSystem& system, const ParticleSystemRenderer* look, bool forUi,
                                      RenderFrame& out) {
    const std::span<const Particle> live = system.particles();
    // In the UI the hosted object's scale turns metres into UI units, sizes included.
    float sizeScale = 1.0f;
    if (forUi) {
        const glm::vec3 s = system.transform().lossyScale();
        // Averages the x and y scale, with signs dropped so mirroring cannot make a size negative.
        // Scale (30, 50, 1) gives 40, so a particle of size 0.2 becomes 8 units.
        sizeScale = (std::abs(s.x) + std::abs(s.y)) * 0.5f;
    }
    const glm::mat4 toWorld = system.simulationToWorld();
    // Taken before any quad is added, so it marks where this system's slice starts. Systems of 3
    // and 5 particles get slices starting at 0 and 3. The sort below covers only this slice, since
    // reordering earlier ones would break the ranges their billboards hold.
    const auto first = static_cast<std::uint32_t>(out.particles.size());
    glm::vec3 sum(0.0f);
    for (const Particle& p : live) {
        ParticleQuad q;
        q.position = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
        q.size = p.size * sizeScale;
        q.rotation = glm::radians(p.rotation);
        q.color = p.color;
        q.distance = glm::length(q.position - out.cameraPosition);
        sum += q.position;
        out.particles.push_back(q);
    }
    // Within a batch, far particles first too.
    std::sort(out.particles.begin() + first, out.particles.end(),
              [](const ParticleQuad& a, const ParticleQuad& b) { return a.distance > b.distance; });
    BillboardItem b;
    b.texture = look ? look->DrawTexture() : SoftDotTexture();
    b.color = look ? look->DrawTint() : glm::vec4(1.0f);
    // The average position gives the batch one depth among the billboards. Two overlapping systems
    // are therefore ordered as wholes, and their particles are not interleaved.
    b.position = sum / static_cast<float>(live.size());
    b.distance = glm::length(b.position - out.cameraPosition);
    b.firstParticle = first;
    b.particleCount = static_cast<std::uint32_t>(live.size());
    out.billboards.push_back(std::move(b));
}

// Adds what one object shows, then does the same for its children. An inactive or destroyed object
// ends its branch here, children included.
void RenderFrameBuilder::Visit(GameObject& object, RenderFrame& out, bool forUi) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    // Hosted objects and everything below them stay out of the scene's frame. The UI walk ignores
    // the layer, so it can list them.
    if (!forUi && object.layer() == kHostedLayer) return;
    // Mesh and particle parts are only collected in the loop and combined after it, because a
    // filter and its renderer may come in either order. If an object has two of a kind, the later
    // one is used.
    const MeshFilter* filter = nullptr;
    const MeshRenderer* renderer = nullptr;
    const ParticleSystem* particles = nullptr;
    const ParticleSystemRenderer* particleRenderer = nullptr;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        Component* c = object.GetComponentAt(i);
        if (c->destroyed()) continue;
        // The drawn kinds are final classes: their exact type says what they are, far
        // cheaper than a cast tried per kind on every component of every object. Only
        // ParticleSystem may have subclasses.
        const std::type_info& type = typeid(*c);
        if (type == typeid(MeshFilter)) {
            filter = static_cast<MeshFilter*>(c);
        } else if (type == typeid(MeshRenderer)) {
            renderer = static_cast<MeshRenderer*>(c);
        } else if (type == typeid(ParticleSystemRenderer)) {
            particleRenderer = static_cast<ParticleSystemRenderer*>(c);
        } else if (type == typeid(Light)) {
            auto* light = static_cast<Light*>(c);
            // The first enabled light in visiting order wins, and the active scene is walked
            // before the persistent one. Later lights are ignored.
            if (light->enabled && !out.hasLight) {
                out.hasLight = true;
                out.lightDirection = glm::normalize(object.transform().forward());
                out.lightColor = light->color * light->intensity;
            }
        } else if (type == typeid(TextMesh)) {
            auto* text = static_cast<TextMesh*>(c);
            if (text->enabled && !text->text.empty()) {
                BillboardItem b;
                b.mesh = text->GetMesh();
                b.color = text->DrawTint();
                b.position = object.transform().position();
                const glm::vec3 s = object.transform().lossyScale();
                b.scale = {s.x, s.y};
                b.distance = glm::length(b.position - out.cameraPosition);
                out.billboards.push_back(std::move(b));
            }
        } else if (type == typeid(SpriteRenderer)) {
            auto* sprite = static_cast<SpriteRenderer*>(c);
            if (sprite->enabled) {
                BillboardItem b;
                b.mesh = SpriteQuad();
                b.texture = sprite->sprite;
                b.color = sprite->DrawColor();
                b.position = object.transform().position();
                const glm::vec3 s = object.transform().lossyScale();
                // Size and world scale multiply per axis: size (2, 1) under scale (3, 3) gives 6
                // by 3.
                b.scale = sprite->size * glm::vec2(s.x, s.y);
                b.distance = glm::length(b.position - out.cameraPosition);
                out.billboards.push_back(std::move(b));
            }
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
            particles = ps;
        }
    }
    // The near mesh is required even when a far one is set, since its bounds drive both the
    // culling and the switch between the two.
    if (filter && renderer && renderer->enabled && filter->mesh && !filter->mesh->indices.empty()) {
        const glm::mat4 model = object.transform().localToWorldMatrix();
        const WorldSphere sphere = Place(filter->mesh->bounds(), model);
        if (!cull_ || MayShow(sphere, planes_)) {
            DrawItem d;
            d.mesh = farMeshes_ ? ChooseMesh(*filter, sphere, out.cameraPosition) : filter->mesh;
            // A plain pointer that does not keep the material alive, so the frame must be used
            // before the renderer lets go of it.
            d.material = renderer->sharedMaterial().get();
            d.color = renderer->DrawColor();
            d.model = model;
            out.opaque.push_back(std::move(d));
        }
    }
    // A disabled renderer hides the particles, while a missing one means default looks.
    if (particles && particles->particleCount() > 0 && (!particleRenderer || particleRenderer->enabled)) {
        AddParticles(*particles, particleRenderer, forUi, out);
    }
    Transform& t = object.transform();
    // Children are visited even when this object's mesh was culled, because its sphere says
    // nothing about where they are.
    for (std::size_t i = 0; i < t.childCount(); ++i) Visit(t.GetChild(i)->gameObject(), out, forUi);
}

}  // namespace engine
