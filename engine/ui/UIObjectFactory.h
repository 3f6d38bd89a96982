#pragma once
// UIObjectFactory: builds objects from package items. A class registered as the
// extension of an item url is built whenever that item is built, also when it is nested
// inside another component (the game's typed component classes use this). An
// extension must derive from the item's kind (GButton for a button item, and so on).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/PackageItem.h"

namespace engine::ui {

class GObject;
class GComponent;

class UIObjectFactory {
public:
    using Creator = std::function<std::unique_ptr<GComponent>()>;
    static void SetPackageItemExtension(std::string_view url, Creator creator);
    static void RemoveAllExtensions();

    // A new object of `item` (a component with its tree, or an image for a sprite).
    static std::unique_ptr<GObject> NewObject(const PackageItem& item);
};

}  // namespace engine::ui
