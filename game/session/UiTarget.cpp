#include "game/session/UiTarget.h"

#include <fmt/format.h>

#include "engine/device/Device.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/GRoot.h"
#include "engine/ui/PackageItem.h"
#include "engine/ui/Window.h"

namespace session {
namespace {

using engine::ui::GComponent;
using engine::ui::GObject;

// The name a script gives a window: its content component's name in the package.
std::string ContentName(const engine::ui::Window& window) {
    const GComponent* content = window.contentPane();
    if (!content) return {};
    if (content->packageItem) return content->packageItem->name;
    return content->name;
}

std::string Joined(const std::vector<std::string>& names, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count && i < names.size(); ++i) out += (i ? "/" : "") + names[i];
    return out;
}

}  // namespace

UiTargetLookup FindUiTarget(const std::vector<std::string>& names) {
    if (names.empty()) return {nullptr, "the target names nothing"};
    engine::ui::GRoot& root = engine::ui::GRoot::inst();
    GObject* at = nullptr;
    for (int i = root.numChildren() - 1; i >= 0 && !at; --i) {
        GObject* child = root.GetChildAt(i);
        if (!child->visible()) continue;
        if (auto* window = dynamic_cast<engine::ui::Window*>(child)) {
            if (window->isShowing() && ContentName(*window) == names[0]) at = window->contentPane();
        } else if (child->name == names[0]) {
            at = child;
        }
    }
    if (!at) return {nullptr, fmt::format("no open window shows \"{}\" and the UI root has no \"{}\"", names[0], names[0])};
    for (std::size_t i = 1; i < names.size(); ++i) {
        GComponent* parent = at->asCom();
        GObject* child = parent ? parent->GetChild(names[i]) : nullptr;
        if (!child || !child->visible()) {
            return {nullptr, fmt::format("\"{}\" has no {}child \"{}\"", Joined(names, i), child ? "visible " : "",
                                         names[i])};
        }
        at = child;
    }
    return {at, {}};
}

void TapUiObject(GObject& object, engine::ScriptedInput& input) {
    const engine::ui::Vec2 centre = object.LocalToGlobal({object.width() * 0.5f, object.height() * 0.5f});
    // UI root coordinates (top-left, y down, scaled) to screen pixels (bottom-left, y up).
    const float scale = engine::ui::GRoot::inst().contentScaleFactor();
    const float screenHeight = static_cast<float>(engine::Device::screenHeight());
    input.SetPosition({centre.x * scale, screenHeight - centre.y * scale});
    input.Press();
    input.Release();
}

void ClickUiObject(GObject& object) {
    engine::ui::EventContext click;
    click.position = object.LocalToGlobal({object.width() * 0.5f, object.height() * 0.5f});
    object.DispatchEvent(engine::ui::EventType::Click, click);
}

}  // namespace session
