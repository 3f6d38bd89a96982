#pragma once
// UiGeometry: turns UI draw items into triangles in window pixels on the CPU: rectangles,
// rounded rectangles, ellipses and polygons with outlines and a one-pixel soft edge, and
// sprites (whole, nine-sliced, partly filled across or around). Appends to one vertex
// list that is cleared, not freed, each frame.
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace engine {

struct UiVertex {
    float x, y;        // window pixels, top-left origin
    float u, v;        // texture coordinates, 0..1 from the top-left
    float r, g, b, a;  // straight colour, 0..1
    float gray;        // 1 = desaturate
};

class UiGeometry {
public:
    void Clear() { vertices_.clear(); }
    const std::vector<UiVertex>& vertices() const { return vertices_; }

    // Every following call draws with this transform (item local -> window pixels) and
    // the grayed flag.
    void Begin(const ui::Affine& toScreen, bool gray) {
        toScreen_ = toScreen;
        gray_ = gray ? 1.0f : 0.0f;
    }

    // Rect, RoundRect, Ellipse or Polygon: fill, then outline; colours times `alpha`.
    void Shape(const ui::UIDrawItem& item, float alpha);
    // A sprite of a texture `textureWidth` x `textureHeight` pixels, tinted by the item's
    // colour times `alpha`: nine-sliced when the item says so, filled by its fill method.
    void Image(const ui::UIDrawItem& item, int textureWidth, int textureHeight, float alpha);
    // A textured rectangle in local coordinates (uv: the texture's part, 0..1).
    void Quad(ui::Rect rect, ui::Rect uv, ui::Color color);

private:
    void QuadCropped(ui::Rect rect, ui::Rect uv, ui::Rect crop, ui::Color color);
    void Radial(const ui::UIDrawItem& item, ui::Rect uv, ui::Color color);
    void Vertex(ui::Vec2 screen, ui::Vec2 uv, const ui::Color& color);
    void Triangle(ui::Vec2 a, ui::Vec2 b, ui::Vec2 c, const ui::Color& color);
    // The item's outline in local coordinates, `inset` pixels inside its edge, into `out`.
    void Perimeter(const ui::UIDrawItem& item, float inset, std::vector<ui::Vec2>& out);
    void ToScreen(std::vector<ui::Vec2>& points) const;
    // A convex fill of screen points, with a soft outer edge.
    void Fill(const std::vector<ui::Vec2>& screen, const ui::Color& color);
    // The band between two screen outlines of the same point count, soft on both sides.
    void Ring(const std::vector<ui::Vec2>& outer, const std::vector<ui::Vec2>& inner, const ui::Color& color);
    // A one-pixel band from `points` (full colour) to `side` pixels along their outward
    // normals (transparent); side < 0 goes inwards.
    void Fringe(const std::vector<ui::Vec2>& points, const ui::Color& color, float side);

    std::vector<UiVertex> vertices_;
    std::vector<ui::Vec2> outer_, inner_, offsets_;
    ui::Affine toScreen_;
    float gray_ = 0;
};

}  // namespace engine
