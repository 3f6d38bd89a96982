#include "engine/render/demo/DemoBehaviours.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"

namespace engine {

void OrbitCamera::Place(float seconds) {
    const float angle = glm::radians(startAngle + speed * seconds);
    const glm::vec3 offset(std::sin(angle) * radius, height, std::cos(angle) * radius);
    transform().SetPosition(center + offset);
    transform().LookAt(center + glm::vec3(0.0f, lookHeight, 0.0f));
}

void OrbitCamera::LateUpdate() { Place(Time::time()); }

void TyreRoller::Start() {
    glm::vec3 p = transform().position();
    p.z = startZ;
    transform().SetPosition(p);
    rolled_ = 0.0f;
}

void TyreRoller::Update() {
    const float step = speed * Time::deltaTime();
    rolled_ += step;
    glm::vec3 p = transform().position();
    p.z = startZ + rolled_;
    if (p.z > endZ) {
        rolled_ = 0.0f;
        p.z = startZ;
    }
    transform().SetPosition(p);
    // Rolling without slipping: the angle turned is distance / radius.
    Transform& turned = wheel ? *wheel : transform();
    if (wheelRadius > 0.0f) turned.Rotate(glm::vec3(glm::degrees(step / wheelRadius), 0.0f, 0.0f), Space::World);
}

void Spinner::Update() {
    if (glm::length(axis) < 1e-6f) return;
    transform().Rotate(glm::normalize(axis) * (speed * Time::deltaTime()), Space::Self);
}

void RegisterDemoComponents(ComponentRegistry& registry) {
    registry.Register<OrbitCamera>("OrbitCamera")
        .Field("center", &OrbitCamera::center)
        .Field("radius", &OrbitCamera::radius)
        .Field("height", &OrbitCamera::height)
        .Field("lookHeight", &OrbitCamera::lookHeight)
        .Field("speed", &OrbitCamera::speed)
        .Field("startAngle", &OrbitCamera::startAngle);
    registry.Register<TyreRoller>("TyreRoller")
        .Field("speed", &TyreRoller::speed)
        .Field("wheelRadius", &TyreRoller::wheelRadius)
        .Field("startZ", &TyreRoller::startZ)
        .Field("endZ", &TyreRoller::endZ)
        .Field("wheel", &TyreRoller::wheel);
    registry.Register<Spinner>("Spinner").Field("axis", &Spinner::axis).Field("speed", &Spinner::speed);
}

}  // namespace engine
