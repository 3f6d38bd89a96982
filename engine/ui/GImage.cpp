/*
 * Turns a package sprite into one image draw item: GImage holds the tint and fill settings, and
 * DrawSprite copies them, with the sprite's texture and rectangles, into the draw context.
 */
#include "engine/ui/GImage.h"

#include <algorithm>

#include "engine/ui/DrawContext.h"
#include "engine/ui/PackageItem.h"

namespace engine::ui {

void GImage::SetSprite(const PackageItem* sprite) {
    sprite_ = sprite;
    // The sprite's size is taken only while both sides are 0, so an image already set to 80 by 0
    // keeps that.
    if (sprite_ && width() == 0 && height() == 0) SetSize(sprite_->rect.width, sprite_->rect.height);
}

void GImage::SetFillAmount(float v) { fillAmount_ = std::clamp(v, 0.f, 1.f); }

void DrawSprite(DrawContext& context, const Affine& transform, Rect box, const PackageItem& sprite, Color tint,
                FillMethod method, FillOrigin origin, bool clockwise, float amount) {
    UIDrawItem& item = context.Add(UIDrawKind::Image, transform, box);
    item.color = tint;
    item.texture = sprite.file;
    item.source = sprite.rect;
    if (sprite.scale9) {
        item.hasScale9 = true;
        item.scale9 = *sprite.scale9;
    }
    item.fillMethod = method;
    item.fillOrigin = origin;
    item.fillClockwise = clockwise;
    item.fillAmount = amount;
}

void GImage::DrawSelf(DrawContext& context, const Affine& transform) const {
    if (!sprite_) return;
    // An empty fill adds no item; without a fill method the amount does not stop the draw.
    if (fillMethod_ != FillMethod::None && fillAmount_ <= 0) return;
    DrawSprite(context, transform, {0, 0, width(), height()}, *sprite_, color_, fillMethod_, fillOrigin_,
               fillClockwise_, fillAmount_);
}

}  // namespace engine::ui
