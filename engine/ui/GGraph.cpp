/*
 * Keeps one shape and at most one hosted object, and turns them into draw items when the tree is
 * collected. The shape setters add no items themselves, so the last one called before DrawSelf
 * decides the shape drawn.
 */
#include "engine/ui/GGraph.h"

#include "engine/ui/DrawContext.h"

namespace engine::ui {

// Defined here because the header only forward-declares UINativeObject, and destroying the
// unique_ptr needs its full type.
GGraph::GGraph() = default;
GGraph::~GGraph() = default;

// Takes the outline before the fill, unlike the other shapes; swapped colours would still compile.
void GGraph::DrawRect(float w, float h, float lineSize, Color lineColor, Color fillColor) {
    SetSize(w, h);
    shape_ = ShapeType::Rect;
    lineSize_ = lineSize;
    lineColor_ = lineColor;
    fill_ = fillColor;
}

void GGraph::DrawRoundRect(float w, float h, Color fillColor, float cornerRadius, float lineSize, Color lineColor) {
    SetSize(w, h);
    shape_ = ShapeType::RoundRect;
    fill_ = fillColor;
    corner_ = cornerRadius;
    lineSize_ = lineSize;
    lineColor_ = lineColor;
}

void GGraph::DrawEllipse(float w, float h, Color fillColor, float lineSize, Color lineColor) {
    SetSize(w, h);
    shape_ = ShapeType::Ellipse;
    fill_ = fillColor;
    lineSize_ = lineSize;
    lineColor_ = lineColor;
}

// Does not derive a size from the points: the box for touches and drawing stays as last set.
void GGraph::DrawPolygon(std::vector<Vec2> points, Color fillColor, float lineSize, Color lineColor) {
    shape_ = ShapeType::Polygon;
    points_ = std::move(points);
    fill_ = fillColor;
    lineSize_ = lineSize;
    lineColor_ = lineColor;
}

void GGraph::SetNativeObject(std::unique_ptr<UINativeObject> object) { native_ = std::move(object); }

// A hosted object makes even an empty shape touchable.
GObject* GGraph::HitTest(Vec2 local) {
    if (shape_ == ShapeType::Empty && !native_) return nullptr;
    return GObject::HitTest(local);
}

void GGraph::DrawSelf(DrawContext& context, const Affine& transform) const {
    const Rect box{0, 0, width(), height()};
    // A shape with neither a visible fill nor a visible outline (a touch area such as a full-
    // screen input mask) still takes touches but costs the renderer nothing.
    const bool seen = fill_.a > 0 || (lineSize_ > 0 && lineColor_.a > 0);
    if (shape_ != ShapeType::Empty && seen) {
        // Any other non-empty type falls through to Polygon, so a new shape needs its own branch.
        UIDrawKind kind = shape_ == ShapeType::Rect        ? UIDrawKind::Rect
                          : shape_ == ShapeType::RoundRect ? UIDrawKind::RoundRect
                          : shape_ == ShapeType::Ellipse   ? UIDrawKind::Ellipse
                                                           : UIDrawKind::Polygon;
        UIDrawItem& item = context.Add(kind, transform, box);
        item.color = fill_;
        item.lineColor = lineColor_;
        item.lineSize = lineSize_;
        item.cornerRadius = corner_;
        if (kind == UIDrawKind::Polygon) item.points = points_;
    }
    // Added after the shape, so it paints on top. The item borrows the pointer; the graph keeps
    // ownership.
    if (native_) context.Add(UIDrawKind::NativeObject, transform, box).native = native_.get();
}

}  // namespace engine::ui
