#pragma once
// Particle: one live particle of a ParticleSystem. Positions and velocities are in the
// system's simulation space: world space, or the emitter's local space (then the
// renderer maps them with ParticleSystem::simulationToWorld()). The renderer draws a
// camera-facing quad of `size` metres in `color`, turned by `rotation` about the view axis.
#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Particle {
    glm::vec3 position{0.0f};      // metres, simulation space
    glm::vec3 velocity{0.0f};      // metres per second, simulation space
    float rotation = 0.0f;         // degrees about the view axis
    float angularVelocity = 0.0f;  // degrees per second
    float startSize = 1.0f;        // metres, as emitted
    float size = 1.0f;             // metres, now (start size x size over lifetime)
    glm::vec4 startColor{1.0f};    // rgba 0..1, as emitted
    glm::vec4 color{1.0f};         // rgba now (start colour x colour over lifetime)
    float remainingLifetime = 0.0f;  // seconds left; the particle dies at 0
    float startLifetime = 0.0f;      // seconds it was given when emitted
};

}  // namespace engine
