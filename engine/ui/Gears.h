#pragma once
// Gears: what a controller page means for one child. Each gear binds one property group
// of its object to one controller of the parent: Display (visible on the listed pages),
// XY (position), Size (width, height, scale), Color, Text and Look (alpha, rotation,
// grayed, touchable). Pages without a value of their own use the default, which is the
// object's state as designed.
#include <string>
#include <vector>

#include "engine/ui/GObject.h"

namespace engine::ui {

// One page's value; which fields count depends on the gear's kind.
struct GearValue {
    float f[4] = {0, 0, 0, 0};  // XY: x,y; Size: w,h,sx,sy; Color: r,g,b,a; Look: alpha,rotation
    bool grayed = false, touchable = true;  // Look
    std::string text;                      // Text
};

class GearBase {
public:
    GearBase(GObject& owner, GearKind kind, Controller* controller);
    GearKind kind() const { return kind_; }
    Controller* controller() const { return controller_; }

    // Display: the pages (indices) on which the object is shown.
    void SetDisplayPages(std::vector<int> pages) { pages_ = std::move(pages); }
    // Other kinds: the value on `page`.
    void SetValue(int page, GearValue value);
    // Takes the object's current state as the value of pages without their own.
    void CaptureDefault();
    // Applies the value of the controller's selected page to the object.
    void Apply();

private:
    GObject& owner_;
    GearKind kind_;
    Controller* controller_;
    std::vector<int> pages_;
    std::vector<std::pair<int, GearValue>> values_;
    GearValue default_;
};

}  // namespace engine::ui
