/*
 * Shows one component of a UI package on the UI root, over a plain backdrop. The package is loaded
 * and the component built before the root is touched, so a failure adds nothing to the screen and
 * only fills in the problem text. Relations to the root then keep the layout when its size
 * changes.
 */
#include "app/UiPreview.h"

#include <memory>

#include "engine/device/Device.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/GGraph.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/Relations.h"
#include "engine/ui/UIPackage.h"

namespace app {
namespace {

// The previewer's backdrop: a calm blue-grey that bright casual art reads well against.
constexpr engine::ui::Color kBackdrop{0.16f, 0.20f, 0.29f, 1.0f};

}  // namespace

bool ShowUiPreview(const std::string& packageAndComponent, std::string& problem) {
    namespace ui = engine::ui;
    // Only the first slash splits: a/b/c gives package a and component b/c. Without one, substr
    // takes the whole text as the package and the component stays empty.
    const auto slash = packageAndComponent.find('/');
    const std::string package = packageAndComponent.substr(0, slash);
    const std::string component = slash == std::string::npos ? "" : packageAndComponent.substr(slash + 1);
    if (!ui::UIPackage::AddPackage("UI/" + package)) {
        problem = "cannot load the UI package 'UI/" + package + "' (see the log above)";
        return false;
    }
    std::unique_ptr<ui::GObject> built = ui::UIPackage::CreateObject(package, component);
    if (!built) {
        problem = "the UI package '" + package + "' has no component '" + component + "'";
        return false;
    }

    ui::GRoot& root = ui::GRoot::inst();
    // Sized first, because the backdrop and a full-screen component copy the root's width and
    // height.
    root.SetScreenSize(static_cast<float>(engine::Device::screenWidth()), static_cast<float>(engine::Device::screenHeight()));
    auto backdrop = std::make_unique<ui::GGraph>();
    backdrop->name = "previewBackdrop";
    backdrop->SetSize(root.width(), root.height());
    backdrop->DrawRect(root.width(), root.height(), 0, {}, kBackdrop);
    // Added ahead of the component so that it lies behind it.
    ui::GGraph* back = root.AddChild(std::move(backdrop));
    back->AddRelation(&root, ui::RelationType::Size);

    ui::GObject* shown = root.AddChild(std::move(built));
    // A frame designed for the whole screen takes the whole screen; anything smaller is centred.
    if (shown->width() >= ui::GRoot::kDesignWidth && shown->height() >= ui::GRoot::kDesignHeight) {
        shown->SetSize(root.width(), root.height());
        shown->AddRelation(&root, ui::RelationType::Size);
    } else {
        shown->Center();
        shown->AddRelation(&root, ui::RelationType::CenterCenter);
        shown->AddRelation(&root, ui::RelationType::MiddleMiddle);
    }
    return true;
}

}  // namespace app
