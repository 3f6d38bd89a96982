#pragma once
// GImage: a sprite of a package, tinted by a colour, optionally only partly shown
// (fill amount horizontal, vertical or radial: charge bars, progress rings).
#include "engine/ui/GObject.h"

namespace engine::ui {

class GImage : public GObject {
public:
    // The sprite item (an Image item of a package); null shows nothing.
    void SetSprite(const PackageItem* sprite);
    const PackageItem* sprite() const { return sprite_; }

    Color color() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    // 0..1, clamped.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);

protected:
    void DrawSelf(DrawContext& context, const Affine& transform) const override;

private:
    const PackageItem* sprite_ = nullptr;
    Color color_;
    FillMethod fillMethod_ = FillMethod::None;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
};

// Adds an image draw item of `sprite` (shared by images and loaders).
void DrawSprite(DrawContext& context, const Affine& transform, Rect box, const PackageItem& sprite, Color tint,
                FillMethod method, FillOrigin origin, bool clockwise, float amount);

}  // namespace engine::ui
