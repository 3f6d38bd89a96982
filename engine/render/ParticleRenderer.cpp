/*
 * Picks the texture and tint of particles by falling back from the renderer's own settings to the
 * material's, then to a white default.
 */
#include "engine/render/ParticleRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<const Texture> ParticleSystemRenderer::DrawTexture() const {
    if (texture) return texture;
    if (material && material->mainTexture) return material->mainTexture;
    return SoftDotTexture();
}

glm::vec4 ParticleSystemRenderer::DrawTint() const {
    const glm::vec4 base = material ? material->GetColor("_Color") : glm::vec4(1.0f);
    return block_.GetColor("_Color", base);
}

std::shared_ptr<const Texture> SoftDotTexture() {
    // The lambda runs on the first call; later calls share the texture it made.
    static const std::shared_ptr<const Texture> dot = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<Texture>(kSize, kSize, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
        t->name = "SoftDot";
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // The half-pixel offset samples pixel centres, so x = 0 gives -0.984 and x = 63
                // gives 0.984, keeping the dot symmetric.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Smooth falloff: full in the middle third, zero at the rim.
                const float edge = std::clamp((1.0f - r) / 0.65f, 0.0f, 1.0f);
                // Smoothstep: r = 0.675 gives edge 0.5 and alpha 0.5, and corners beyond r = 1
                // stay transparent.
                const float alpha = edge * edge * (3.0f - 2.0f * edge);
                t->SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, alpha));
            }
        }
        return t;
    }();
    return dot;
}

}  // namespace engine
