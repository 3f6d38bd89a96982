#include "game/framework/WindowResource.h"

#include <memory>

#include "engine/ui/UIPackage.h"

namespace game {

namespace {

void DefaultLoader(const std::string& packageName, const BinderType& binder, std::function<void()> done) {
    if (!engine::ui::UIPackage::GetByName(packageName)) {
        // A missing or malformed package is logged by the UI library; the window then
        // shows without content.
        if (engine::ui::UIPackage::AddPackage("UI/" + packageName) && binder.bindAll) binder.bindAll();
    }
    done();
}

WindowResource::PackageLoader& Loader() {
    static WindowResource::PackageLoader loader = DefaultLoader;
    return loader;
}

}  // namespace

void WindowResource::SetPackageLoader(PackageLoader loader) {
    Loader() = loader ? std::move(loader) : PackageLoader(DefaultLoader);
}

void WindowResource::Load(std::function<void()> done) {
    // The loader may report later; the UI library keeps this source alive with the window.
    std::weak_ptr<int> alive = alive_;
    Loader()(fileName, binderType, [this, alive, done = std::move(done)] {
        if (alive.expired()) return;
        loaded_ = true;
        if (done) done();
    });
}

}  // namespace game
