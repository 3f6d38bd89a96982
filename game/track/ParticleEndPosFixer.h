#pragma once
// ParticleEndPosFixer: makes the particles of the system on its object home onto a target.
// Early in life a particle moves by itself; from the moment its progress passes 0 it is
// pulled along the curve `ani` onto the target, arriving (ani = 1) timeDelay seconds
// before it dies. Runs each physics step on a buffer allocated once.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/effects/Particle.h"
#include "engine/effects/ParticleCurves.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace game {

class ParticleEndPosFixer : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> par;  // the particle system on this object
    std::vector<engine::Particle> arrPar;     // work buffer, maxParticles long
    int arrCount = 0;                         // particles read in the current step
    engine::Ref<engine::GameObject> targetObj;  // when set, its position is the target
    glm::vec3 target{0.0f};                   // target (world) when no object is set
    float timeDelay = 0.0f;                   // seconds before death at which homing completes
    engine::LifeCurve ani;                    // homing progress 0-1 over normalised lifetime

    void TestInitPos(engine::GameObject* targetObjs);

    // Moves one particle for a step of `fixedStep` seconds towards `targetPos`.
    static void Home(engine::Particle& p, const glm::vec3& targetPos, float timeDelay, const engine::LifeCurve& ani,
                     float fixedStep);

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace game
