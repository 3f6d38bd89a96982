#pragma once
// GLoader: shows whatever a package url names: a sprite (with colour and fill amount, as
// GImage) or a whole component, which the loader then owns. A material slot carries a
// material resource path to the renderer.
#include <memory>
#include <string>

#include "engine/ui/GObject.h"
#include "engine/ui/PackageItem.h"

namespace engine::ui {

class GLoader : public GObject {
public:
    GLoader();
    ~GLoader() override;

    const std::string& url() const { return url_; }
    // Empty clears. An url that names nothing logs a warning and shows nothing.
    void SetURL(std::string_view url);
    std::string icon() const override { return url_; }
    void SetIcon(std::string_view url) override { SetURL(url); }

    // None: content at its own size, aligned; Scale: fit keeping aspect; ScaleFree: stretch.
    LoaderFill fill = LoaderFill::None;
    AlignType align = AlignType::Left;
    VertAlignType verticalAlign = VertAlignType::Top;
    std::string material;  // resource path of a material, or empty

    Color color() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float v);

    const PackageItem* sprite() const { return sprite_; }
    GComponent* component() const { return component_.get(); }

    GObject* HitTest(Vec2 local) override;

protected:
    void DrawSelf(DrawContext& context, const Affine& transform) const override;
    void HandleSizeChanged() override { UpdateLayout(); }

private:
    void UpdateLayout();
    Rect ContentBox(Vec2 contentSize) const;

    std::string url_;
    const PackageItem* sprite_ = nullptr;
    std::unique_ptr<GComponent> component_;
    Color color_;
    float fillAmount_ = 1;
};

}  // namespace engine::ui
