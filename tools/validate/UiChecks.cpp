/*
 * Loads each resource listed under UI and builds its components, then checks the game's window
 * table against the loaded packages. The order matters: the second pass looks packages up by name
 * and relies on the first having added them. Both passes report into context.faults.
 */
#include "tools/validate/UiChecks.h"

#include <string>

#include <fmt/format.h>

#include "engine/ui/GObject.h"
#include "engine/ui/UIPackage.h"
#include "game/WinTool.h"

namespace validate {

void CheckUiPackages(CheckContext& context) {
    namespace ui = engine::ui;
    for (const std::string& path : ListResources(context.root, "UI")) {
        const std::string file = DataFile(path);
        ui::UIPackage* package = nullptr;
        // The lambda runs inside Capture, so faults logged while loading or building are filed
        // under this file; package is set by reference for the test below.
        const std::size_t logged = context.faults.Capture(file, [&] {
            package = ui::UIPackage::AddPackage(path);
            if (!package) return;
            for (const auto& item : package->items()) {
                if (item->type != ui::PackageItemType::Component) continue;
                // A component that cannot build shows empty in the game; the factory logs why.
                ui::UIPackage::CreateObject(package->name(), item->name);
            }
        });
        // A failed load that logged something already has its fault, so this general one covers
        // only a silent failure.
        if (!package && logged == 0) context.faults.Add(file, "", "does not load as a UI package");
        // Counts failed packages too.
        ++context.report.uiPackages;
    }
    for (const game::WinTool::Package& registered : game::WinTool::Table()) {
        const std::string path = fmt::format("UI/{}", registered.packageName);
        const std::string file = DataFile(path);
        const ui::UIPackage* package = ui::UIPackage::GetByName(registered.packageName);
        if (!package) {
            // Missing, malformed (reported above as well) or named otherwise inside.
            context.faults.Add(file, "", fmt::format("no UI package named \"{}\": the game's windows need it",
                                                     registered.packageName));
            // One fault stands for all windows of an absent package.
            continue;
        }
        for (const game::WinTool::Window& window : registered.windows) {
            const ui::PackageItem* item = package->GetItemByName(window.uiType);
            // An item with the right name but another type also fails.
            if (!item || item->type != ui::PackageItemType::Component) {
                context.faults.Add(file, std::string(window.uiType),
                                   "no component of this name: a window of the game shows it");
            }
        }
    }
}

}  // namespace validate
