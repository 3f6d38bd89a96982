#include "game/track/AutoDes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace game {

namespace {
// Float delays against accumulated frame times.
constexpr float kTimeSlack = 1e-6f;
}  // namespace

void AutoDes::Awake() {
    bornAt_ = engine::Time::time();
    StartCoroutine(DestroyAfter(this));
}

engine::Routine AutoDes::DestroyAfter(AutoDes* self) {
    // existTime is read as the time goes by: a template sets it before the object is
    // created, code that adds the behaviour sets it right after.
    co_await engine::WaitUntil(
        [self] { return engine::Time::time() + kTimeSlack >= self->bornAt_ + self->existTime; });
    // The routine belongs to `self` and stops with it, so `self` is alive here.
    engine::Object::Destroy(&self->gameObject());
}

}  // namespace game
