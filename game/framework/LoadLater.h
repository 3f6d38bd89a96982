#pragma once
// Loading a packaged resource "asynchronously": the load runs in a timed routine on Core
// at the next frame, and the result (null when the resource is missing, which the loader
// logs with its path) goes to a callback on the main thread. Without a Core (no start
// scene yet) the load runs at once, so callers need no second path.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/resources/Resources.h"
#include "game/framework/Core.h"

namespace game {

namespace detail {
template <class T>
engine::Routine LoadLaterRoutine(std::string path, std::function<void(std::shared_ptr<const T>)> done) {
    co_await engine::NextFrame();
    done(engine::Resources::Load<T>(path));
}
}  // namespace detail

template <class T>
void LoadResourceLater(std::string path, std::function<void(std::shared_ptr<const T>)> done) {
    if (Core* core = Core::inst()) {
        core->StartCoroutine(detail::LoadLaterRoutine<T>(std::move(path), std::move(done)));
        return;
    }
    done(engine::Resources::Load<T>(path));
}

}  // namespace game
