#pragma once
// ParticleEndPosFixer: makes the particles of the system on its object home onto a target.
// A particle of start lifetime L flies by itself for its first timeDelay seconds; over the
// remaining L - timeDelay its progress runs from 0 to 1 and it is pulled along the curve
// `ani` from where it would have been onto the target, reaching it when ani reaches 1.
// Runs each physics step on a buffer allocated once.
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
    float timeDelay = 0.0f;                   // seconds taken off the lifetime the pull runs over
    engine::LifeCurve ani;                    // pull 0-1 over the homing progress 0-1

    void TestInitPos(engine::GameObject* targetObjs);

    // One homing step of `fixedStep` seconds for one particle (world space). A particle
    // whose curve value has reached 1, or whose homing span is not positive, sits on the
    // target.
    static void Home(engine::Particle& p, const glm::vec3& targetPos, float timeDelay, const engine::LifeCurve& ani,
                     float fixedStep);

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace game
