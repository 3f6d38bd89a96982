#pragma once
// GGraph: a plain shape (rectangle, rounded rectangle, ellipse, polygon) or an empty
// placeholder; as a holder it shows a native object (a 3D effect rendered into the UI),
// which it owns: disposing the graph or setting another object destroys the old one.
#include <memory>
#include <vector>

#include "engine/ui/GObject.h"
#include "engine/ui/PackageItem.h"

namespace engine::ui {

class UINativeObject;

class GGraph : public GObject {
public:
    GGraph();
    ~GGraph() override;

    void DrawRect(float w, float h, float lineSize, Color lineColor, Color fillColor);
    void DrawRoundRect(float w, float h, Color fillColor, float cornerRadius, float lineSize = 0, Color lineColor = {});
    void DrawEllipse(float w, float h, Color fillColor, float lineSize = 0, Color lineColor = {});
    // Points in local coordinates, in order around the outline.
    void DrawPolygon(std::vector<Vec2> points, Color fillColor, float lineSize = 0, Color lineColor = {});
    void Clear() { shape_ = ShapeType::Empty; }
    ShapeType shape() const { return shape_; }
    const std::vector<Vec2>& points() const { return points_; }

    Color color() const override { return fill_; }
    void SetColor(Color c) override { fill_ = c; }
    Color lineColor() const { return lineColor_; }
    float lineSize() const { return lineSize_; }
    float cornerRadius() const { return corner_; }

    void SetNativeObject(std::unique_ptr<UINativeObject> object);
    UINativeObject* nativeObject() const { return native_.get(); }

    // Shapes other than an empty one take touches on their box.
    GObject* HitTest(Vec2 local) override;

protected:
    void DrawSelf(DrawContext& context, const Affine& transform) const override;

private:
    ShapeType shape_ = ShapeType::Empty;
    Color fill_, lineColor_{0, 0, 0, 1};
    float lineSize_ = 0, corner_ = 0;
    std::vector<Vec2> points_;
    std::unique_ptr<UINativeObject> native_;
};

}  // namespace engine::ui
