#pragma once
// World-space pictures that always face the camera and are drawn after the scene, over it
// when nearer: TextMesh (a line of text, e.g. a racer's name tag) and SpriteRenderer (a
// texture on a quad). Both are centred on their object's position. Each keeps a property
// block whose "_Color" (set in code or by an animator's colour track) recolours it.
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/effects/ColorTarget.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class TextMesh final : public Component, public ColorTarget {
public:
    bool enabled = true;
    std::string text;
    glm::vec4 color{1.0f};
    float characterSize = 0.25f;  // height of a capital letter, metres
    // Backing plate behind the text (alpha 0: none), for legibility over the scene.
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 0.45f};

    // The text as quads in the billboard's plane (x right, y up, metres, centred on the
    // origin), coloured per vertex; rebuilt when a field changed since the last call.
    const std::shared_ptr<Mesh>& GetMesh() const;

    // "_Color" tints the whole tag, text and plate (white: as built); fading a tag out
    // this way does not rebuild its mesh.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    glm::vec4 DrawTint() const { return block_.GetColor("_Color", glm::vec4(1.0f)); }
    void SetAnimatedColor(const glm::vec4& c) override { block_.SetColor("_Color", c); }

private:
    MaterialPropertyBlock block_;
    mutable std::shared_ptr<Mesh> mesh_;
    mutable std::string builtText_;
    mutable float builtSize_ = -1.0f;
    mutable glm::vec4 builtBackground_{-1.0f};
    mutable glm::vec4 builtColor_{-1.0f};
};

class SpriteRenderer final : public Component, public ColorTarget {
public:
    bool enabled = true;
    std::shared_ptr<const Texture> sprite;  // null draws a plain quad of `color`
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f, 1.0f};             // width and height, metres

    // "_Color" replaces `color` while set.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    glm::vec4 DrawColor() const { return block_.GetColor("_Color", color); }
    void SetAnimatedColor(const glm::vec4& c) override { block_.SetColor("_Color", c); }

private:
    MaterialPropertyBlock block_;
};

}  // namespace engine
