#pragma once
// Small behaviours the render demo scene is built from: a camera that circles a point (or
// a moving object), an object that follows another's position without its rotation (the
// tyre's name tag), and a spinner.
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class ComponentRegistry;

// Circles `center` at `radius` metres and `height` metres above it, `speed` degrees per
// second, always looking at the centre raised by `lookHeight`. With a `target`, the centre
// is the target's position plus `center`, so the camera follows it around.
class OrbitCamera final : public Behaviour {
public:
    Ref<Transform> target;
    glm::vec3 center{0.0f};
    float radius = 12.0f;
    float height = 6.0f;
    float lookHeight = 0.0f;
    float speed = 20.0f;        // degrees per second (scaled time)
    float startAngle = 0.0f;    // degrees around y at time 0; 0 puts the camera on the +z side

    void LateUpdate() override;
    // The pose for `seconds` of orbiting (used by LateUpdate; exposed for tests).
    void Place(float seconds);
};

// Keeps the object at `target`'s world position plus `offset` (world metres) after every
// frame's movement, leaving its own rotation alone: a name tag over a rolling tyre.
class FollowPosition final : public Behaviour {
public:
    Ref<Transform> target;
    glm::vec3 offset{0.0f, 1.0f, 0.0f};

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};

// Turns the object about its local `axis` at `speed` degrees per second.
class Spinner final : public Behaviour {
public:
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    float speed = 90.0f;

    void Update() override;
};

void RegisterDemoComponents(ComponentRegistry& registry);

}  // namespace engine
