/*
 * Drains the dispatcher on the realtime clock, which `due` values must share.
 */
#include "engine/services/DispatcherHost.h"

#include "engine/core/Time.h"

namespace engine {

void DispatcherHost::Update() {
    if (dispatcher_) dispatcher_->Drain(Time::realtimeSinceStartupAsDouble());
}

}  // namespace engine
