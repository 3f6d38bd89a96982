#pragma once
// The behaviour that drains a main-thread dispatcher once per frame, in its Update, on the
// engine's simulated (headless) or real (window) frame clock.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/services/MainThreadDispatcher.h"

namespace engine {

class DispatcherHost : public Behaviour {
public:
    // The dispatcher this behaviour drains; it stays alive as long as the behaviour does.
    void SetDispatcher(std::shared_ptr<MainThreadDispatcher> dispatcher) { dispatcher_ = std::move(dispatcher); }
    const std::shared_ptr<MainThreadDispatcher>& dispatcher() const { return dispatcher_; }

    // Drains at Time::realtimeSinceStartup: unscaled, so a paused time scale still hears
    // the platform.
    void Update() override;

private:
    std::shared_ptr<MainThreadDispatcher> dispatcher_;
};

}  // namespace engine
