/*
 * Turns a camera's settings and transform into projection and view matrices, and picks the camera
 * to treat as main.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/FindObjects.h"
#include "engine/core/Transform.h"

namespace engine {

// Clamping avoids a division by zero: near 0.3 with far 0.1 gives far 0.301.
glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    aspect = std::max(aspect, 1e-4f);
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        // For example, size 5 at aspect 1.6 spans 16 m by 10 m.
        const float h = orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect, nearPlane, farPlane);
}

glm::mat4 Camera::ViewMatrix() const {
    // The object looks along +z; OpenGL's eye looks along -z, so z is mirrored.
    const Transform& t = transform();
    // The object's scale is left out, so it cannot stretch the view. A point 5 m ahead ends at z =
    // -5.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

Camera* Camera::main() {
    Camera* first = nullptr;
    // A tagged camera returns at once; otherwise the first enabled one found is kept.
    for (Camera* c : FindObjectsOfType<Camera>()) {
        if (!c->enabled) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
