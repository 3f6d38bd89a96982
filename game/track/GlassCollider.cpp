/*
 * Breaks the pane for the first wheel that enters and restores it on a reset. Shatter sets onColl,
 * hangs a burst on the wheel's tag and deactivates the pane; OnClickRetry undoes the flag and the
 * deactivation.
 */
#include "game/track/GlassCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/framework/Callback.h"
#include "game/framework/Message.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/track/TrackTrace.h"
#include "game/wheels/WheelControl.h"

namespace game {

void GlassCollider::Awake() {
    onReset_ = Message::Subscribe(MsgType::RACING_WHEEL_GAME_RESET, Listener::Of(this, &GlassCollider::OnClickRetry));
}

void GlassCollider::OnTriggerEnter(engine::Collider& other) { Shatter(other.gameObject()); }

void GlassCollider::Shatter(engine::GameObject& touching) {
    if (onColl) return;
    WheelControl* wheel = touching.GetComponentInParent<WheelControl>();
    // Other objects leave onColl unset, so a later wheel can still break the pane.
    if (!wheel) return;
    onColl = true;

    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    engine::GameObject* tag = wheel->_rankingName.get();
    // A missing template or name tag costs only the burst: the pane still breaks.
    if (!assets || !assets->glassEff) {
        engine::Log::Warn("GlassCollider: no glassEff template in the AssetPrefabsManager; no burst");
    } else if (!tag) {
        engine::Log::Warn("GlassCollider: the wheel has no name tag to carry the burst");
    } else if (engine::GameObject* burst = engine::Object::Instantiate(assets->glassEff, &tag->transform())) {
        burst->transform().SetLocalPosition(glm::vec3(0.0f));
        engine::Object::Destroy(burst, kBurstSeconds);
    }
    TrackTrace("GlassCollider", "shatter", wheel);
    gameObject().SetActive(false);
}

void GlassCollider::OnClickRetry(const Payload& /*obj*/) {
    // This must run while the pane is inactive, since it is what turns the pane back on.
    gameObject().SetActive(true);
    onColl = false;
}

}  // namespace game
