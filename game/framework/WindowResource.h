#pragma once
// WindowResource: a window's UI source, the UI package its content comes from. The
// UI library loads it before the window's first show; loading goes through one
// replaceable package loader (the game's start-up puts its own there).
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Window.h"
#include "game/framework/WindowInfo.h"

namespace game {

class WindowResource : public engine::ui::IUISource {
public:
    // Makes the package `packageName` available (binding its typed classes), then calls done.
    using PackageLoader =
        std::function<void(const std::string& packageName, const BinderType& binder, std::function<void()> done)>;

    WindowResource(std::string packageName, BinderType binder)
        : fileName(std::move(packageName)), binderType(std::move(binder)) {}

    std::string fileName;   // the package name ("Lobby")
    BinderType binderType;  // the package's binder

    bool loaded() const override { return loaded_; }
    // Loads through the package loader; when it reports, marks loaded and calls `done`.
    void Load(std::function<void()> done) override;

    // Replaces the loader; an empty one restores the default, which adds "UI/" + name
    // at once (when no package of that name is loaded) and runs the binder.
    static void SetPackageLoader(PackageLoader loader);

private:
    bool loaded_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // expires with this source
};

}  // namespace game
