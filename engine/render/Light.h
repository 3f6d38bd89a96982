#pragma once
// Light: a directional light (the sun). It shines along its object's forward (+z); lit
// materials take its colour x intensity by the angle of the surface, plus the scene's ambient.
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Light final : public Component {
public:
    bool enabled = true;
    glm::vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;  // multiplies the colour; 1 = full sun
};

}  // namespace engine
