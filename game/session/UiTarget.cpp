/*
 * Resolves a path of UI names in two independent ways, then acts on the object found. Before a
 * run, the path is walked through the JSON of the package files, hopping from an element to the
 * component it instantiates, possibly in another package. During a run, it is walked through the
 * live objects under the UI root, where visibility counts. Both walks report the first name that
 * fails, together with the part of the path already matched. The object from the live walk can
 * then be tapped through the scripted pointer or sent a click event directly.
 */
#include "game/session/UiTarget.h"

#include <fmt/format.h>

#include <map>

#include <nlohmann/json.hpp>

#include "engine/device/Device.h"
#include "engine/resources/Resources.h"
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
    // The package item's name is preferred, since it is the name the check against the package
    // files compares; the object's own name serves content that has no package item.
    if (content->packageItem) return content->packageItem->name;
    return content->name;
}

// Joins the first `count` names for messages: SettingWindow, frmBtn, barSound with a count of 2
// gives "SettingWindow/frmBtn".
std::string Joined(const std::vector<std::string>& names, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count && i < names.size(); ++i) out += (i ? "/" : "") + names[i];
    return out;
}

// The game's packages, as their files describe them.
constexpr const char* kPackages[] = {"UI/Preload", "UI/Common", "UI/Lobby"};

// `items` points into a loaded JSON asset and doesn't own it, so the asset must outlive this
// struct.
struct PackageFile {
    std::string id;
    const nlohmann::json* items = nullptr;
};

const nlohmann::json* ItemById(const PackageFile& package, std::string_view id) {
    for (const nlohmann::json& item : *package.items)
        if (item.is_object() && item.value("id", "") == id) return &item;
    return nullptr;
}

// The package travels with the item because a plain id in that item's children is resolved in its
// own package.
struct FoundItem {
    const nlohmann::json* item = nullptr;
    const PackageFile* package = nullptr;
};

// The component item an element's "src" names: an item id of its own package, or a url
// "ui://" + package id + item id.
FoundItem Source(const std::vector<PackageFile>& packages, const PackageFile& own, std::string_view src) {
    constexpr std::string_view kUrl = "ui://";
    if (src.substr(0, kUrl.size()) != kUrl) return {ItemById(own, src), &own};
    src.remove_prefix(kUrl.size());
    for (const PackageFile& p : packages) {
        if (!p.id.empty() && src.substr(0, p.id.size()) == p.id)
            if (const nlohmann::json* item = ItemById(p, src.substr(p.id.size()))) return {item, &p};
    }
    return {};
}

}  // namespace

std::string CheckUiTargetInPackages(const std::vector<std::string>& names) {
    if (names.empty()) return "the target names nothing";
    // Keeps the assets alive for the whole check, as `packages` holds raw pointers into their
    // JSON.
    std::vector<std::shared_ptr<const engine::JsonAsset>> files;
    std::vector<PackageFile> packages;
    for (const char* path : kPackages) {
        if (engine::Resources::Locate(path, engine::ResourceTraits<engine::JsonAsset>::Extensions()).empty()) continue;
        auto file = engine::Resources::Load<engine::JsonAsset>(path);
        if (!file || !file->json.is_object() || !file->json.contains("items") || !file->json["items"].is_array())
            continue;
        // The pointer stays good when `file` is moved on the next line, since only the shared
        // pointer moves, not the asset.
        packages.push_back({file->json.value("id", ""), &file->json["items"]});
        files.push_back(std::move(file));
    }
    if (packages.empty()) return {};

    // The component named first, and the package it is in.
    const nlohmann::json* at = nullptr;
    const PackageFile* in = nullptr;
    for (const PackageFile& p : packages) {
        for (const nlohmann::json& item : *p.items) {
            if (item.is_object() && item.value("type", "") == "component" && item.value("name", "") == names[0]) {
                at = &item;
                in = &p;
                break;
            }
        }
        // The inner break leaves one package only; this one stops the search, so the earliest
        // package in kPackages wins when a name occurs twice.
        if (at) break;
    }
    if (!at) return fmt::format("no component of the UI packages is called \"{}\"", names[0]);
    for (std::size_t i = 1; i < names.size(); ++i) {
        const nlohmann::json* child = nullptr;
        if (at && at->contains("children") && (*at)["children"].is_array()) {
            for (const nlohmann::json& element : (*at)["children"]) {
                if (!element.is_object()) continue;
                // An element without a name is matched by its id.
                const std::string name = element.contains("name") ? element.value("name", "") : element.value("id", "");
                if (name == names[i]) {
                    child = &element;
                    break;
                }
            }
        }
        if (!child) return fmt::format("the UI packages' \"{}\" has no child \"{}\"", Joined(names, i), names[i]);
        // Cleared so that the old component can't be searched again; it is set anew only when
        // another name follows.
        at = nullptr;
        // A list's rows are made while the game runs: what lies below a list is looked up then.
        if (child->value("type", "") == "list") return {};
        // The last name may be an element of any type; only a name with more below it must lead to
        // a component.
        if (i + 1 < names.size()) {
            // Going deeper: the child must be a component instance.
            FoundItem next;
            if (child->value("type", "") == "component" && child->contains("src") && (*child)["src"].is_string())
                next = Source(packages, *in, (*child)["src"].get<std::string>());
            if (!next.item) {
                return fmt::format("the UI packages' \"{}\" is no component, so it has no child \"{}\"",
                                   Joined(names, i + 1), names[i + 1]);
            }
            // Both move together, otherwise the next plain src would be looked up in the wrong
            // package.
            at = next.item;
            in = next.package;
        }
    }
    return {};
}

UiTargetLookup FindUiTarget(const std::vector<std::string>& names) {
    if (names.empty()) return {nullptr, "the target names nothing"};
    engine::ui::GRoot& root = engine::ui::GRoot::inst();
    GObject* at = nullptr;
    // Runs from the last child down and stops at the first match, so the topmost object wins.
    for (int i = root.numChildren() - 1; i >= 0 && !at; --i) {
        GObject* child = root.GetChildAt(i);
        if (!child->visible()) continue;
        if (auto* window = dynamic_cast<engine::ui::Window*>(child)) {
            // A window is matched by its content's name alone, and the walk continues from the
            // content, so the second name is a child of the content rather than of the window.
            if (window->isShowing() && ContentName(*window) == names[0]) at = window->contentPane();
        } else if (child->name == names[0]) {
            at = child;
        }
    }
    if (!at) {
        return {nullptr,
                fmt::format("no open window shows \"{}\" and the UI root has no \"{}\"", names[0], names[0])};
    }
    for (std::size_t i = 1; i < names.size(); ++i) {
        GComponent* parent = at->asCom();
        GObject* child = parent ? parent->GetChild(names[i]) : nullptr;
        if (!child || !child->visible()) {
            // The word "visible" is added when the child exists but is hidden, which tells that
            // case from a wrong name.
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
    // The position is set before the press so that the press lands on the object. With a scale of
    // 2 and a screen 1600 high, a centre of (100, 300) becomes (200, 1000).
    input.SetPosition({centre.x * scale, screenHeight - centre.y * scale});
    input.Press();
    input.Release();
}

// The pointer isn't involved, so an object lying on top doesn't take the click.
void ClickUiObject(GObject& object) {
    engine::ui::EventContext click;
    click.position = object.LocalToGlobal({object.width() * 0.5f, object.height() * 0.5f});
    object.DispatchEvent(engine::ui::EventType::Click, click);
}

}  // namespace session
