/*
 * Handles a wheel's touch as a one-time pickup: the object switches itself off, a burst is spawned
 * at the wheel and aimed at it, and the wheel is told last.
 */
#include "game/track/Aerate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/track/ParticleEndPosFixer.h"
#include "game/wheels/WheelControl.h"

namespace game {

void Aerate::OnTriggerEnter(engine::Collider& other) {
    // The search climbs from the touching object through its parents, so a wheel's child colliders
    // count too. Anything else leaves the pickup in place.
    WheelControl* wheel = other.gameObject().GetComponentInParent<WheelControl>();
    if (!wheel) return;
    gameObject().SetActive(false);

    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    if (assets && assets->aerateEff) {
        engine::GameObject& wheelObject = wheel->gameObject();
        if (engine::GameObject* burst = engine::Object::Instantiate(assets->aerateEff, wheelObject.transform().position(),
                                                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f))) {
            if (burst->transform().childCount() > 0) {
                engine::GameObject& first = burst->transform().GetChild(0)->gameObject();
                if (auto* fixer = first.GetComponent<ParticleEndPosFixer>()) fixer->TestInitPos(&wheelObject);
            }
            engine::Object::Destroy(burst, kBurstSeconds);
        }
    } else {
        engine::Log::Warn("Aerate: no aerateEff template in the AssetPrefabsManager; no pickup burst");
    }
    // Reached even when the burst could not be made, so a missing template costs the effect but
    // not the charge.
    wheel->GetAerate();
}

}  // namespace game
