#pragma once
// ParticleSystemRenderer: how the particles of the ParticleSystem on the same object look.
// Each particle is a camera-facing quad of its size and colour, turned by its rotation,
// showing `texture` (or the material's main texture) tinted by the material's "_Color" and
// this renderer's property block. Without a texture it shows a soft round dot. A particle
// system with no renderer draws with the defaults.
#include <memory>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/effects/ColorTarget.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleSystemRenderer final : public Component, public ColorTarget {
public:
    bool enabled = true;
    std::shared_ptr<const Texture> texture;  // null: the material's, else the soft dot
    std::shared_ptr<Material> material;      // optional: main texture and "_Color" tint

    // The picture each particle shows.
    std::shared_ptr<const Texture> DrawTexture() const;
    // Multiplies every particle's colour: the block's "_Color", else the material's, else white.
    glm::vec4 DrawTint() const;

    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    void SetAnimatedColor(const glm::vec4& c) override { block_.SetColor("_Color", c); }

private:
    MaterialPropertyBlock block_;
};

// A 64 x 64 white dot whose alpha falls smoothly from the centre to the rim, made once.
std::shared_ptr<const Texture> SoftDotTexture();

}  // namespace engine
