#pragma once
// Camera: where the frame is seen from. Looks along its object's forward (+z) with +y up;
// perspective with a vertical field of view, or orthographic with a half-height in metres.
// Clears to the scene's skybox or to a plain colour before the scene is drawn.
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class CameraClear { Skybox, SolidColor };

class Camera final : public Component {
public:
    Camera();
    ~Camera() override;

    bool enabled = true;
    float fieldOfView = 60.0f;       // vertical, degrees (perspective)
    bool orthographic = false;
    float orthographicSize = 5.0f;   // half the view's height, metres (orthographic)
    float nearClipPlane = 0.3f;      // metres
    float farClipPlane = 1000.0f;    // metres
    CameraClear clearFlags = CameraClear::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // SolidColor clear, and the sky when a scene has none
    int depth = 0;                   // cameras draw in increasing depth; the highest is on top

    // Camera space to clip space for a view `aspect` = width / height (OpenGL conventions:
    // looks down -z, depth -1..1).
    glm::mat4 ProjectionMatrix(float aspect) const;
    // World space to camera space (x right, y up, looking down -z).
    glm::mat4 ViewMatrix() const;

    // The camera tagged "MainCamera" (enabled, on an active object), else the first
    // enabled camera, in the loaded scenes (hierarchy order); null when there is none.
    // Looks only at the cameras that exist, not at every object: cheap enough for every
    // frame.
    static Camera* main();
};

}  // namespace engine
