#pragma once
// Small value types shared by the UI library: points, rectangles, colours and the
// enumerations that element properties use. Units are UI pixels of the design size.
#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine::ui {

using Vec2 = glm::vec2;

// Straight (not premultiplied) colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    Rect Intersect(const Rect& o) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class AlignType { Left, Center, Right };
enum class VertAlignType { Top, Middle, Bottom };

// How an image or loader shows only part of its sprite (a filling bar, a radial timer).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Where the fill starts: Horizontal Left/Right, Vertical Top/Bottom, Radial Top/Right/Bottom/Left.
enum class FillOrigin { Left, Right, Top, Bottom };

// Text direction of a field; Inherit takes UIConfig::textDirection.
enum class TextDirection { Inherit = 0, LeftToRight = 1, RightToLeft = 2 };

// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseColor(std::string_view text, Color& out);

}  // namespace engine::ui

namespace engine::ui {

// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty (UI pixels, y down).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * o).Apply(p) == this->Apply(o.Apply(p))
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine Inverse() const;
    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
};

}  // namespace engine::ui
