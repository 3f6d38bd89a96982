#pragma once
// Skybox: a camera's own sky. Put it on the camera's object; while it is enabled and holds a
// sky material ("Skybox/Gradient" or "Skybox/Cube"), that camera's frame shows this sky in
// place of the scene's. Game code swaps `material` to change the sky between levels.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

class Skybox final : public Component {
public:
    bool enabled = true;
    // The sky drawn behind this camera's view; null shows the scene's sky.
    std::shared_ptr<const Material> material;
};

}  // namespace engine
