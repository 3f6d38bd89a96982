#include "game/track/AutoDes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

void AutoDes::Start() { StartCoroutine(DestroyAfter(this, existTime)); }

engine::Routine AutoDes::DestroyAfter(AutoDes* self, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The routine belongs to `self` and stops with it, so `self` is alive here.
    engine::Object::Destroy(&self->gameObject());
}

}  // namespace game
