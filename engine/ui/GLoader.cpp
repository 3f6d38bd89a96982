/*
 * Resolves a url to either a sprite or an owned component and fits it into the loader's box.
 * SetURL drops the old content, then fills sprite_ or component_, not both. A sprite's box is
 * worked out at each draw, while UpdateLayout places a component on a new url or size. The
 * component is not in a child list, so HitTest and DrawSelf forward to it by hand.
 */
#include "engine/ui/GLoader.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/DrawContext.h"
#include "engine/ui/GComponent.h"
#include "engine/ui/GImage.h"
#include "engine/ui/UIPackage.h"

namespace engine::ui {

GLoader::GLoader() = default;
// Defined here, where GComponent is complete, as deleting component_ needs the full type.
GLoader::~GLoader() = default;

void GLoader::SetFillAmount(float v) { fillAmount_ = std::clamp(v, 0.f, 1.f); }

void GLoader::SetURL(std::string_view url) {
    if (url == url_) return;
    url_ = std::string(url);
    sprite_ = nullptr;
    if (component_) {
        // Dispose marks the component so that handles to it go null; Release then takes ownership
        // and defers the free if a dispatch is running.
        component_->Dispose();
        DispatchScope::Release(std::move(component_));
    }
    if (url_.empty()) return;
    const PackageItem* item = UIPackage::GetItemByURL(url_);
    if (!item) {
        Log::Warnf("GLoader {}: nothing at \"{}\"", name, url_);
        return;
    }
    if (item->type == PackageItemType::Image) {
        sprite_ = item;
    } else if (item->type == PackageItemType::Component) {
        std::unique_ptr<GObject> made = UIPackage::CreateObjectFromURL(url_);
        if (made && made->asCom()) component_.reset(static_cast<GComponent*>(made.release()));
    }
    UpdateLayout();
}

Rect GLoader::ContentBox(Vec2 size) const {
    float w = size.x, h = size.y;
    if (fill == LoaderFill::ScaleFree) return {0, 0, width(), height()};
    if (fill == LoaderFill::Scale && w > 0 && h > 0) {
        // The smaller ratio keeps the content inside: 50 by 50 in 200 by 100 gives min(4, 2) = 2,
        // so 100 by 100.
        float k = std::min(width() / w, height() / h);
        w *= k;
        h *= k;
    }
    float x = align == AlignType::Left ? 0 : align == AlignType::Center ? (width() - w) * 0.5f : width() - w;
    float y = verticalAlign == VertAlignType::Top      ? 0
              : verticalAlign == VertAlignType::Middle ? (height() - h) * 0.5f
                                                       : height() - h;
    return {x, y, w, h};
}

void GLoader::UpdateLayout() {
    if (!component_) return;
    Vec2 natural = component_->size();
    Rect box = ContentBox(natural);
    component_->SetXY(box.x, box.y);
    // The natural size is unscaled, so repeated layouts do not compound; the test avoids dividing
    // by zero.
    if (natural.x > 0 && natural.y > 0) component_->SetScale(box.width / natural.x, box.height / natural.y);
}

GObject* GLoader::HitTest(Vec2 local) {
    if (!internalVisible() || !touchable()) return nullptr;
    if (component_) {
        Vec2 p = component_->LocalToParent().Inverse().Apply(local);
        if (GObject* hit = component_->HitTest(p)) return hit;
    }
    return GObject::HitTest(local);
}

void GLoader::DrawSelf(DrawContext& context, const Affine& transform) const {
    if (sprite_) {
        if (fillMethod != FillMethod::None && fillAmount_ <= 0) return;
        std::size_t at = context.items.size();
        DrawSprite(context, transform, ContentBox({sprite_->rect.width, sprite_->rect.height}), *sprite_, color_,
                   fillMethod, fillOrigin, fillClockwise, fillAmount_);
        // DrawSprite returns nothing, so the index noted before the call finds the item it added.
        context.items[at].material = material;
    } else if (component_) {
        component_->CollectDraw(context, transform);
    }
}

}  // namespace engine::ui
