#pragma once
// MeshFilter holds the mesh an object shows (and an optional low-detail one for far views);
// MeshRenderer draws it with a shared material
// and an optional property block that overrides "_Color" for this renderer alone (an
// animator's colour track writes there too).
#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/effects/ColorTarget.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
    // Drawn instead of `mesh` while the camera is more than `farFrom` times the mesh's
    // world bounding radius away (so the switch follows the size on screen, whatever the
    // object's scale). Null: `mesh` at every distance.
    std::shared_ptr<const Mesh> farMesh;
    float farFrom = 20.0f;
};

class MeshRenderer final : public Component, public ColorTarget {
public:
    bool enabled = true;

    // The material this renderer shares with others (null draws lit white). Changing the
    // material itself changes every renderer that holds it.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) {
        material_ = std::move(material);
        ownsMaterial_ = false;
    }
    // This renderer's own material: on first use a copy of the shared one (a plain white
    // material when there is none) that only this renderer draws with, so changing it
    // leaves every other renderer as it was. A later SetSharedMaterial shares again.
    Material& material();

    // Copies `block` into the renderer; its "_Color" wins over the material's.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }

    // The colour this renderer draws with: the block's "_Color", else the material's.
    glm::vec4 DrawColor() const;

    // Sets the property block's "_Color" (the animator's colour track).
    void SetAnimatedColor(const glm::vec4& color) override { block_.SetColor("_Color", color); }

private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;  // material_ is this renderer's own copy
    MaterialPropertyBlock block_;
};

}  // namespace engine
