#include "engine/render/MeshRenderer.h"

namespace engine {

glm::vec4 MeshRenderer::DrawColor() const {
    const glm::vec4 base = material_ ? material_->GetColor("_Color") : glm::vec4(1.0f);
    return block_.GetColor("_Color", base);
}

}  // namespace engine
