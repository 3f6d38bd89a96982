#pragma once
// Small behaviours the render demo scene is built from: a camera that circles a point,
// a tyre that rolls down the track and starts over, and a spinner.
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

class ComponentRegistry;

// Circles `center` at `radius` metres and `height` metres above it, `speed` degrees per
// second, always looking at the centre raised by `lookHeight`.
class OrbitCamera final : public Behaviour {
public:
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

// Rolls the object along +z at `speed` m/s from `startZ` to `endZ`, turning `wheel` (or
// the object itself when empty) about x as a wheel of `wheelRadius` metres would, then
// starts again at `startZ`.
class TyreRoller final : public Behaviour {
public:
    Ref<Transform> wheel;
    float speed = 4.0f;
    float wheelRadius = 0.5f;
    float startZ = -10.0f;
    float endZ = 10.0f;

    void Start() override;
    void Update() override;

private:
    float rolled_ = 0.0f;  // metres since the last start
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
