/*
 * Makes the render components buildable from JSON by registering each one under the name that data
 * files use. A plain field is bound through its member pointer, while a value that needs loading,
 * checking or a choice between forms goes through a custom pair: a reader that parses JSON into
 * the component and a copier that carries the value from one component to another. Readers return
 * false with `problem` filled when a value is refused. Meshes, textures and materials are held by
 * shared pointers, so copying a component shares the resource instead of duplicating it.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Skybox.h"

namespace engine {
namespace {

// "mesh": a resource path ("Meshes/Arrow") or a generated shape ({"shape": "torus", ...}).
bool ReadMesh(MeshFilter& filter, const nlohmann::json& j, std::string& problem) {
    // The string form assigns before it checks, so a path that fails to load leaves `filter.mesh`
    // null and does not keep the previous mesh.
    if (j.is_string()) {
        filter.mesh = Resources::Load<Mesh>(j.get<std::string>());
        if (!filter.mesh) problem = fmt::format("mesh \"{}\" does not load", j.get<std::string>());
        return filter.mesh != nullptr;
    }
    // The dumped JSON text is the sharing key. Object keys dump in sorted order, so {"shape":
    // "box", "size": [1,1,1]} and the same pairs written the other way round give one mesh.
    // Writing out a default that another description omits gives a different key, and so a
    // separate mesh of equal shape.
    if (j.is_object()) {
        // One description always makes the same mesh: it is made once and shared by every
        // filter naming it (templates are read again for each copy built from them).
        filter.mesh = Resources::Memo<Mesh>("generated mesh", j.dump(), [&] { return primitives::FromJson(j, problem); });
        return filter.mesh != nullptr;
    }
    // Numbers, arrays, booleans and null end here with `filter.mesh` untouched.
    problem = fmt::format("expects a mesh path or a shape object, got {}", field::Describe(j));
    return false;
}

// "farMesh": the low-detail mesh for far views, by resource path.
bool ReadFarMesh(MeshFilter& filter, const nlohmann::json& j, std::string& problem) {
    // Unlike "mesh", a shape object is refused here: only a path is taken.
    if (!j.is_string()) {
        problem = fmt::format("expects a mesh path, got {}", field::Describe(j));
        return false;
    }
    filter.farMesh = Resources::Load<Mesh>(j.get<std::string>());
    if (!filter.farMesh) problem = fmt::format("mesh \"{}\" does not load", j.get<std::string>());
    return filter.farMesh != nullptr;
}

// "material": a resource path (shared with everyone naming it) or an inline material
// object (this renderer's own).
std::shared_ptr<Material> ReadMaterialValue(const nlohmann::json& j, std::string& problem) {
    // The result goes back to the caller instead of into a component, so mesh and particle
    // renderers can both use this and each decides what a failure does to the material it already
    // has.
    if (j.is_string()) {
        auto material = LoadSharedMaterial(j.get<std::string>());
        if (!material) problem = fmt::format("material \"{}\" does not load", j.get<std::string>());
        return material;
    }
    if (j.is_object()) {
        // Each call makes a new Material, so two components with identical inline objects still
        // get separate ones. If MaterialFromJson fails halfway, the partly filled material is
        // dropped with the local pointer and the caller sees only null.
        auto material = std::make_shared<Material>();
        material->name = "inline";
        if (!MaterialFromJson(j, *material, problem)) return nullptr;
        return material;
    }
    problem = fmt::format("expects a material path or a material object, got {}", field::Describe(j));
    return nullptr;
}

// Sets the renderer's material only after a successful read, so a bad value leaves the current
// material in place.
bool ReadMaterial(MeshRenderer& renderer, const nlohmann::json& j, std::string& problem) {
    auto material = ReadMaterialValue(j, problem);
    if (!material) return false;
    renderer.SetSharedMaterial(std::move(material));
    return true;
}

// Shared by the sprite and particle "texture" readers. A value that is not a string leaves `out`
// as it was, but a path that fails to load sets it to null. JSON null is refused, so data cannot
// use it to clear a texture.
bool ReadTexture(std::shared_ptr<const Texture>& out, const nlohmann::json& j, std::string& problem) {
    if (!j.is_string()) {
        problem = fmt::format("expects a texture path, got {}", field::Describe(j));
        return false;
    }
    out = Resources::Load<Texture>(j.get<std::string>());
    if (!out) problem = fmt::format("texture \"{}\" does not load", j.get<std::string>());
    return out != nullptr;
}

bool ReadColorValue(const nlohmann::json& j, glm::vec4& out, std::string& problem) {
    return field::ReadValue(j, out, problem);
}

}  // namespace

// The strings are the names data refers to, so renaming a C++ member is harmless while changing a
// string breaks the files that use it.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Custom("clearFlags",
                [](Camera& c, const nlohmann::json& j, std::string& problem) {
                    // Comparing JSON of another type with a string is simply false, so a value
                    // such as 1 falls through to the error branch without a type check first.
                    if (j == "skybox") c.clearFlags = CameraClear::Skybox;
                    else if (j == "color") c.clearFlags = CameraClear::SolidColor;
                    else {
                        problem = fmt::format("expects \"skybox\" or \"color\", got {}", field::Describe(j));
                        return false;
                    }
                    return true;
                },
                [](Camera& copy, const Camera& original) { copy.clearFlags = original.clearFlags; });
    registry.Register<Skybox>("Skybox")
        .Custom("material",
                [](Skybox& sky, const nlohmann::json& j, std::string& problem) {
                    // Null is a valid value here: it clears the material, and ApplyCameraSky then
                    // leaves the frame's sky settings as they were.
                    if (j.is_null()) {
                        sky.material.reset();
                        return true;
                    }
                    if (!j.is_string()) {
                        problem = fmt::format("expects a sky material path or null, got {}", field::Describe(j));
                        return false;
                    }
                    // Loaded into a local first, so a path that fails or a material with the wrong
                    // shader leaves the sky's current material alone.
                    auto material = LoadSharedMaterial(j.get<std::string>());
                    if (!material) {
                        problem = fmt::format("material \"{}\" does not load", j.get<std::string>());
                        return false;
                    }
                    // An ordinary surface material loads without trouble, so the shader name is
                    // what tells a sky material apart. A new sky shader has to be added to this
                    // test before data can use it.
                    if (material->shader != "Skybox/Gradient" && material->shader != "Skybox/Cube") {
                        problem = fmt::format("material \"{}\" has shader {}, not Skybox/Gradient or Skybox/Cube",
                                              j.get<std::string>(), material->shader);
                        return false;
                    }
                    sky.material = std::move(material);
                    return true;
                },
                [](Skybox& copy, const Skybox& original) { copy.material = original.material; });
    registry.Register<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
    registry.Register<MeshFilter>("MeshFilter")
        .Custom("mesh", ReadMesh, [](MeshFilter& copy, const MeshFilter& original) { copy.mesh = original.mesh; })
        .Custom("farMesh", ReadFarMesh,
                [](MeshFilter& copy, const MeshFilter& original) { copy.farMesh = original.farMesh; })
        .Field("farFrom", &MeshFilter::farFrom);
    registry.Register<MeshRenderer>("MeshRenderer")
        .Custom("material", ReadMaterial,
                [](MeshRenderer& copy, const MeshRenderer& original) {
                    // Passes on the pointer, not a clone, so even a material written inline is
                    // shared between the original and its copies.
                    copy.SetSharedMaterial(original.sharedMaterial());
                })
        .Custom("color",
                [](MeshRenderer& r, const nlohmann::json& j, std::string& problem) {
                    glm::vec4 c;
                    if (!ReadColorValue(j, c, problem)) return false;
                    // The block is read, changed and written back so that other properties already
                    // in it survive. The colour lives in the block and SetSharedMaterial does not
                    // touch that, so "color" and "material" can be read in either order.
                    MaterialPropertyBlock block;
                    r.GetPropertyBlock(block);
                    block.SetColor("_Color", c);
                    r.SetPropertyBlock(block);
                    return true;
                },
                [](MeshRenderer& copy, const MeshRenderer& original) {
                    // Carries over the whole block, not just "_Color", so properties set from code
                    // on the original reach the copy too.
                    MaterialPropertyBlock block;
                    original.GetPropertyBlock(block);
                    copy.SetPropertyBlock(block);
                });
    registry.Register<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("backgroundColor", &TextMesh::backgroundColor);
    registry.Register<SpriteRenderer>("SpriteRenderer")
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Custom("sprite",
                [](SpriteRenderer& s, const nlohmann::json& j, std::string& problem) {
                    return ReadTexture(s.sprite, j, problem);
                },
                [](SpriteRenderer& copy, const SpriteRenderer& original) { copy.sprite = original.sprite; });
    registry.Register<ParticleSystemRenderer>("ParticleSystemRenderer")
        .Custom("texture",
                [](ParticleSystemRenderer& r, const nlohmann::json& j, std::string& problem) {
                    return ReadTexture(r.texture, j, problem);
                },
                [](ParticleSystemRenderer& copy, const ParticleSystemRenderer& original) {
                    copy.texture = original.texture;
                })
        .Custom("material",
                [](ParticleSystemRenderer& r, const nlohmann::json& j, std::string& problem) {
                    // Assigned before the check, so a failed read leaves this renderer with no
                    // material, whereas MeshRenderer's reader keeps its old one.
                    r.material = ReadMaterialValue(j, problem);
                    return r.material != nullptr;
                },
                [](ParticleSystemRenderer& copy, const ParticleSystemRenderer& original) {
                    copy.material = original.material;
                });
}

}  // namespace engine
