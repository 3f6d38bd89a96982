#pragma once
// Euler angles in degrees <-> quaternions, in the convention templates and game code use:
// a rotation of z degrees about Z, then x about X, then y about Y (so yaw is applied last).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Quaternion for Euler angles in degrees (z, then x, then y; all about the fixed axes).
glm::quat EulerToQuat(const glm::vec3& degrees);

// Euler angles in degrees, each in [0, 360), that EulerToQuat turns back into `q`.
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
