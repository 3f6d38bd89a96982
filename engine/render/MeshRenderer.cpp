/*
 * Works out a renderer's draw colour and makes its private material copy on demand.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

glm::vec4 MeshRenderer::DrawColor() const {
    const glm::vec4 base = material_ ? material_->GetColor("_Color") : glm::vec4(1.0f);
    return block_.GetColor("_Color", base);
}

Material& MeshRenderer::material() {
    // The flag makes repeated calls return the same copy, so earlier edits to it stay.
    if (!ownsMaterial_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *material_;
}

}  // namespace engine
