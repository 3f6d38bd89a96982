#pragma once
// AssetManager: the game's way to its packaged resources (texts, audio clips, object
// templates) by path, at once or on the next frame. A missing resource is logged by the
// resource loader as "Failed to load resource   " and the path; the callback then gets null.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/Resources.h"
#include "game/framework/startup/NextTick.h"

namespace game {

class AssetManager {
public:
    AssetManager() = delete;

    template <class T>
    using Loaded = std::function<void(std::shared_ptr<const T>)>;

    // Loads the resource of kind T at `url` and hands it to `callback` (null when missing):
    // now, or with `isAysnc` on the next frame.
    template <engine::LoadableResource T>
    static void LoadResource(std::string_view url, Loaded<T> callback, bool isAysnc = false) {
        if (!isAysnc) {
            std::shared_ptr<const T> loaded = engine::Resources::Load<T>(url);
            if (callback) callback(std::move(loaded));
            return;
        }
        NextTick::Run([path = std::string(url), callback = std::move(callback)] {
            std::shared_ptr<const T> loaded = engine::Resources::Load<T>(path);
            if (callback) callback(std::move(loaded));
        });
    }
};

}  // namespace game
