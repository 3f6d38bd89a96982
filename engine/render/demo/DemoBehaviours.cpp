/*
 * Moves objects from per-frame hooks: the orbit camera and the follower act in LateUpdate, after
 * the frame's Update movement, while the spinner turns in Update, and RegisterDemoComponents ties
 * their public fields to names.
 */
#include "engine/render/demo/DemoBehaviours.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

namespace engine {

void OrbitCamera::Place(float seconds) {
    // The angle comes from total time rather than added steps, so frame rate cannot make it drift:
    // with the default fields, 4.5 seconds gives 90 degrees and an offset of (12, 6, 0).
    const float angle = glm::radians(startAngle + speed * seconds);
    const glm::vec3 offset(std::sin(angle) * radius, height, std::cos(angle) * radius);
    const glm::vec3 middle = target.get() ? target.get()->position() + center : center;
    transform().SetPosition(middle + offset);
    transform().LookAt(middle + glm::vec3(0.0f, lookHeight, 0.0f));
}

void OrbitCamera::LateUpdate() { Place(Time::time()); }

void FollowPosition::LateUpdate() {
    if (Transform* t = target.get()) transform().SetPosition(t->position() + offset);
}

void Spinner::Update() {
    // A zero axis has no direction, and normalizing it would put NaN into the rotation.
    if (glm::length(axis) < 1e-6f) return;
    transform().Rotate(glm::normalize(axis) * (speed * Time::deltaTime()), Space::Self);
}

void RegisterDemoComponents(ComponentRegistry& registry) {
    registry.Register<OrbitCamera>("OrbitCamera")
        .Field("target", &OrbitCamera::target)
        .Field("center", &OrbitCamera::center)
        .Field("radius", &OrbitCamera::radius)
        .Field("height", &OrbitCamera::height)
        .Field("lookHeight", &OrbitCamera::lookHeight)
        .Field("speed", &OrbitCamera::speed)
        .Field("startAngle", &OrbitCamera::startAngle);
    registry.Register<FollowPosition>("FollowPosition")
        .Field("target", &FollowPosition::target)
        .Field("offset", &FollowPosition::offset);
    registry.Register<Spinner>("Spinner").Field("axis", &Spinner::axis).Field("speed", &Spinner::speed);
}

}  // namespace engine
