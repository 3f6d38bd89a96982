#include "game/track/ParticleEndPosFixer.h"

#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/effects/ParticleSystem.h"

namespace game {

void ParticleEndPosFixer::Awake() {
    par = GetComponent<engine::ParticleSystem>();
    if (!par) return;
    arrPar.assign(static_cast<std::size_t>(par->maxParticles > 0 ? par->maxParticles : 0), engine::Particle{});
    par->SetSimulationSpace(engine::SimulationSpace::World);
}

void ParticleEndPosFixer::TestInitPos(engine::GameObject* targetObjs) { targetObj = targetObjs; }

void ParticleEndPosFixer::FixedUpdate() {
    if (!par || !par->IsPlaying()) return;
    arrCount = par->GetParticles(std::span<engine::Particle>(arrPar));
    const glm::vec3 targetPos = targetObj ? targetObj->transform().position() : target;
    const float step = engine::Time::fixedDeltaTime();
    for (int i = 0; i < arrCount; ++i) Home(arrPar[static_cast<std::size_t>(i)], targetPos, timeDelay, ani, step);
    par->SetParticles(std::span<const engine::Particle>(arrPar.data(), static_cast<std::size_t>(arrCount)));
}

void ParticleEndPosFixer::Home(engine::Particle& p, const glm::vec3& targetPos, float timeDelay,
                               const engine::LifeCurve& ani, float fixedStep) {
    const float life = p.startLifetime - timeDelay;  // seconds of homing life
    auto arrive = [&] {
        p.position = targetPos;
        p.velocity = glm::vec3(0.0f);
        p.angularVelocity = 0.0f;
    };
    if (life <= 0.0f) {
        // The homing would end before the particle was born: it sits on the target.
        arrive();
        return;
    }
    const float p0 = 1.0f - (p.remainingLifetime + fixedStep) / life;
    if (p0 <= 0.0f) return;  // not homing yet: the particle keeps its own motion
    const float c = ani.Evaluate(p0);
    if (c >= 1.0f) {
        // Already at the target (the unattracted path cannot be recovered from there).
        arrive();
        return;
    }
    // Where the particle would be without the pull, then the point the curve asks for now.
    const glm::vec3 own = (p.position - c * targetPos) / (1.0f - c);
    const float k = ani.Evaluate(1.0f - p.remainingLifetime / life);
    p.position = own + (targetPos - own) * k;
    p.velocity = glm::vec3(0.0f);
    p.angularVelocity = 0.0f;
}

}  // namespace game
