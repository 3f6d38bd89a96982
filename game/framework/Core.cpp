/*
 * Drives TimeManager from the single kept instance; the comparisons with this stop a duplicate
 * that is waiting for destruction from ticking timers twice or clearing inst_.
 */
#include "game/framework/Core.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/framework/TimeManager.h"

namespace game {

void Core::Awake() {
    if (inst_ && inst_ != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    inst_ = this;
    mainThreadID = std::this_thread::get_id();
    engine::Object::DontDestroyOnLoad(&gameObject());
}

void Core::Update() {
    if (inst_ == this) TimeManager::Update(engine::Time::deltaTime());
}

void Core::OnDestroy() {
    if (inst_ == this) inst_ = nullptr;
}

}  // namespace game
