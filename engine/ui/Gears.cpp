/*
 * Stores one property group's values by controller page and writes those of the selected page to
 * the owner. The constructor captures the owner's current state as the fallback, and later values
 * stay without effect until Apply() runs. The owner is held by reference and the controller by
 * plain pointer, so both must still exist whenever Apply() is called.
 */
#include "engine/ui/Gears.h"

#include <algorithm>

#include "engine/ui/Controller.h"

namespace engine::ui {

GearBase::GearBase(GObject& owner, GearKind kind, Controller* controller)
    : owner_(owner), kind_(kind), controller_(controller) {
    CaptureDefault();
}

// Replaces an existing entry, so a page has at most one value.
void GearBase::SetValue(int page, GearValue value) {
    for (auto& [p, v] : values_)
        if (p == page) {
            v = std::move(value);
            return;
        }
    values_.emplace_back(page, std::move(value));
}

void GearBase::CaptureDefault() {
    GearValue& d = default_;
    switch (kind_) {
        case GearKind::XY: d.f[0] = owner_.x(); d.f[1] = owner_.y(); break;
        case GearKind::Size:
            d.f[0] = owner_.width(); d.f[1] = owner_.height();
            d.f[2] = owner_.scaleX(); d.f[3] = owner_.scaleY();
            break;
        case GearKind::Color: {
            Color c = owner_.color();
            d.f[0] = c.r; d.f[1] = c.g; d.f[2] = c.b; d.f[3] = c.a;
            break;
        }
        case GearKind::Text: d.text = owner_.text(); break;
        case GearKind::Look:
            d.f[0] = owner_.alpha(); d.f[1] = owner_.rotation();
            d.grayed = owner_.grayed(); d.touchable = owner_.touchable();
            break;
        default: break;
    }
}

void GearBase::Apply() {
    if (!controller_) return;
    const int page = controller_->selectedIndex();
    // Display has no fallback value: with pages 0 and 2 listed, page 1 hides the object, and an
    // empty list hides it on every page.
    if (kind_ == GearKind::Display) {
        owner_.SetGearVisible(std::find(pages_.begin(), pages_.end(), page) != pages_.end());
        return;
    }
    // If the default position is 10,20 and only page 1 has its own, 50,20, then selecting page 2
    // moves the object back to 10,20.
    const GearValue* v = &default_;
    for (auto& [p, value] : values_)
        if (p == page) v = &value;
    switch (kind_) {
        case GearKind::XY: owner_.SetXY(v->f[0], v->f[1]); break;
        case GearKind::Size:
            owner_.SetSize(v->f[0], v->f[1]);
            owner_.SetScale(v->f[2], v->f[3]);
            break;
        case GearKind::Color: owner_.SetColor({v->f[0], v->f[1], v->f[2], v->f[3]}); break;
        case GearKind::Text: owner_.SetText(v->text); break;
        case GearKind::Look:
            owner_.SetAlpha(v->f[0]);
            owner_.SetRotation(v->f[1]);
            owner_.SetGrayed(v->grayed);
            owner_.SetTouchable(v->touchable);
            break;
        default: break;
    }
}

}  // namespace engine::ui
