/*
 * Builds the triangles the UI is drawn with and appends them to vertices_ in call order. Begin
 * sets the transform and gray flag that later calls read, so it comes before Shape, Image or Quad.
 * Shape mostly traces an outline in local units, moves it to window pixels and only then fans it
 * or joins two into a ring, so soft edges stay one pixel wide at any scale. Image finds texture
 * coordinates, trims by the fill amount and emits quads or a fan. outer_, inner_ and offsets_ are
 * scratch lists, rewritten before each use.
 */
#include "engine/sdl/UiGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace engine {
namespace {

using ui::Color;
using ui::Rect;
using ui::Vec2;

constexpr float kPi = 3.14159265358979f;
constexpr float kSoftEdge = 1.0f;  // width of the anti-aliasing band, window pixels

Color Faded(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

// Signed area (twice) of a closed outline in y-down coordinates: positive when the points
// run clockwise on screen.
float Area2(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0, n = p.size(); i < n; ++i) {
        const Vec2 &u = p[i], &v = p[(i + 1) % n];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

// Outward unit normals of a closed outline at its points (mitred, limited at sharp
// corners), skipping repeated points.
void Normals(const std::vector<Vec2>& p, std::vector<Vec2>& out) {
    const std::size_t n = p.size();
    out.resize(n);
    // The winding decides which side is out, so the points may run either way round.
    const float sign = Area2(p) >= 0 ? 1.0f : -1.0f;
    auto edgeNormal = [&](Vec2 a, Vec2 b) {
        const Vec2 e = b - a;
        const float len = glm::length(e);
        // Turns the edge a quarter: on a clockwise outline a top edge (10, 0) gives (0, -1), which
        // is up. Zero marks an edge too short to have a direction.
        return len < 1e-5f ? Vec2(0) : Vec2(e.y, -e.x) * (sign / len);
    };
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 before(0), after(0);
        // Steps past points that coincide with p[i] until an edge has a length. A RoundRect of
        // radius 0 repeats each corner, and those points would otherwise get no normal.
        for (std::size_t k = 1; k < n && before == Vec2(0); ++k) before = edgeNormal(p[(i + n - k) % n], p[i]);
        for (std::size_t k = 1; k < n && after == Vec2(0); ++k) after = edgeNormal(p[i], p[(i + k) % n]);
        Vec2 m = before + after;
        const float len = glm::length(m);
        // The normals cancel where the outline doubles back on itself, and both are zero when all
        // points coincide, so there is no mean direction to scale.
        if (len < 1e-5f) {
            out[i] = after;
            continue;
        }
        m /= len;
        // Dividing by the cosine of half the turn moves both edges by one full unit: a right angle
        // gives 1 / 0.707 = 1.41. The 0.35 floor caps the length at about 2.86, so sharp points
        // grow no long spikes.
        const float cosHalf = std::max(glm::dot(m, after), 0.35f);
        out[i] = m / cosHalf;
    }
}

// One segment per 2.5 pixels of radius: 20 pixels give 8, and 60 or more give 24.
int ArcSegments(float radiusPixels) { return std::clamp(static_cast<int>(radiusPixels / 2.5f), 3, 24); }

}  // namespace

void UiGeometry::Vertex(Vec2 s, Vec2 uv, const Color& c) {
    // The gray flag travels with each vertex, so gray and normal items can share one draw call.
    vertices_.push_back({s.x, s.y, uv.x, uv.y, c.r, c.g, c.b, c.a, gray_});
}

void UiGeometry::Triangle(Vec2 a, Vec2 b, Vec2 c, const Color& color) {
    // Plain shapes sample the middle of the texture at every vertex, so the texel is the same all
    // over the shape.
    Vertex(a, {0.5f, 0.5f}, color);
    Vertex(b, {0.5f, 0.5f}, color);
    Vertex(c, {0.5f, 0.5f}, color);
}

void UiGeometry::Quad(Rect r, Rect uv, Color color) {
    // Corners are transformed one by one, so rotation and skew carry through to the triangles.
    const Vec2 p0 = toScreen_.Apply({r.x, r.y}), p1 = toScreen_.Apply({r.x + r.width, r.y}),
               p2 = toScreen_.Apply({r.x + r.width, r.y + r.height}), p3 = toScreen_.Apply({r.x, r.y + r.height});
    const Vec2 t0{uv.x, uv.y}, t1{uv.x + uv.width, uv.y}, t2{uv.x + uv.width, uv.y + uv.height},
        t3{uv.x, uv.y + uv.height};
    Vertex(p0, t0, color);
    Vertex(p1, t1, color);
    Vertex(p2, t2, color);
    Vertex(p0, t0, color);
    Vertex(p2, t2, color);
    Vertex(p3, t3, color);
}

void UiGeometry::QuadCropped(Rect r, Rect uv, Rect crop, Color color) {
    // Leaves before the divisions by width and height below.
    if (r.width <= 0 || r.height <= 0) return;
    const float x0 = std::max(r.x, crop.x), y0 = std::max(r.y, crop.y);
    const float x1 = std::min(r.x + r.width, crop.x + crop.width), y1 = std::min(r.y + r.height, crop.y + crop.height);
    if (x1 <= x0 || y1 <= y0) return;
    // The texture part is cut by the same share as the rectangle: 100 wide showing u 0 to 1,
    // cropped to its first 30, shows u 0 to 0.3.
    const float su = uv.width / r.width, sv = uv.height / r.height;
    Quad({x0, y0, x1 - x0, y1 - y0}, {uv.x + (x0 - r.x) * su, uv.y + (y0 - r.y) * sv, (x1 - x0) * su, (y1 - y0) * sv},
         color);
}

void UiGeometry::ToScreen(std::vector<Vec2>& points) const {
    for (Vec2& p : points) p = toScreen_.Apply(p);
}

void UiGeometry::Perimeter(const ui::UIDrawItem& item, float inset, std::vector<Vec2>& out) {
    out.clear();
    const Rect& r = item.local;
    // The root of the determinant is the transform's mean scale: a uniform scale of 2 gives
    // sqrt(4) = 2. It only sets how finely curves are cut.
    const float pixelScale = std::sqrt(std::abs(toScreen_.a * toScreen_.d - toScreen_.b * toScreen_.c));
    switch (item.kind) {
        case ui::UIDrawKind::RoundRect: {
            const float full = std::clamp(item.cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
            const float rad = std::max(full - inset, 0.0f);
            // Counted from the full radius, not the inset one, so that Ring can pair outer and
            // inner points. With radius 10, inset 3 and scale 1 both outlines get 4 segments;
            // counting from 7 would give 3, and Ring would draw nothing.
            const int seg = ArcSegments(full * pixelScale);
            const float x0 = r.x + inset, y0 = r.y + inset, x1 = r.x + r.width - inset, y1 = r.y + r.height - inset;
            // Corners clockwise on screen from the top-left; each arc a quarter turn.
            const std::array<Vec2, 4> centres = {Vec2{x0 + rad, y0 + rad}, Vec2{x1 - rad, y0 + rad},
                                                 Vec2{x1 - rad, y1 - rad}, Vec2{x0 + rad, y1 - rad}};
            for (int c = 0; c < 4; ++c) {
                // The first arc starts pointing left and ends pointing up, as y grows downwards.
                // Both ends of an arc are emitted, and joining it to the next arc makes the
                // straight side.
                const float start = kPi * (1.0f + 0.5f * static_cast<float>(c));
                for (int i = 0; i <= seg; ++i) {
                    const float a = start + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(seg);
                    out.push_back(centres[static_cast<std::size_t>(c)] + Vec2(std::cos(a), std::sin(a)) * rad);
                }
            }
            break;
        }
        case ui::UIDrawKind::Ellipse: {
            const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            const float rx = std::max(r.width * 0.5f - inset, 0.0f), ry = std::max(r.height * 0.5f - inset, 0.0f);
            // Sized without the inset, again so that both outlines of a ring match: 100 pixels
            // across give 50 points.
            const int n = std::clamp(static_cast<int>(std::max(r.width, r.height) * pixelScale * 0.5f), 16, 128);
            for (int i = 0; i < n; ++i) {
                const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
                out.push_back(c + Vec2(std::cos(a) * rx, std::sin(a) * ry));
            }
            break;
        }
        case ui::UIDrawKind::Polygon: {
            out.assign(item.points.begin(), item.points.end());
            if (inset != 0 && out.size() >= 3) {
                // All normals are taken before any point moves, since a moved point would bend its
                // neighbour's normal.
                Normals(out, offsets_);
                for (std::size_t i = 0; i < out.size(); ++i) out[i] -= offsets_[i] * inset;
            }
            break;
        }
        default:
            out = {{r.x + inset, r.y + inset},
                   {r.x + r.width - inset, r.y + inset},
                   {r.x + r.width - inset, r.y + r.height - inset},
                   {r.x + inset, r.y + r.height - inset}};
            break;
    }
}

void UiGeometry::Fringe(const std::vector<Vec2>& points, const Color& color, float side) {
    Normals(points, offsets_);
    // Only alpha drops to zero. With straight colours, fading towards black as well would darken
    // the edge.
    const Color clear = Faded(color, 0);
    for (std::size_t i = 0, n = points.size(); i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const Vec2 a = points[i], b = points[j];
        // Neighbouring strips share these mitred points, so no gap opens at the corners.
        const Vec2 a2 = a + offsets_[i] * side, b2 = b + offsets_[j] * side;
        Vertex(a, {0.5f, 0.5f}, color);
        Vertex(b, {0.5f, 0.5f}, color);
        Vertex(b2, {0.5f, 0.5f}, clear);
        Vertex(a, {0.5f, 0.5f}, color);
        Vertex(b2, {0.5f, 0.5f}, clear);
        Vertex(a2, {0.5f, 0.5f}, clear);
    }
}

void UiGeometry::Fill(const std::vector<Vec2>& s, const Color& color) {
    if (s.size() < 3) return;
    // The fan starts from the mean of the points, which is sure to lie inside a convex outline.
    // With the soft band, n points make 3n triangles: a rotated rectangle takes 12 where Quad
    // takes 2.
    Vec2 centre(0);
    for (const Vec2& p : s) centre += p;
    centre /= static_cast<float>(s.size());
    for (std::size_t i = 0, n = s.size(); i < n; ++i) Triangle(centre, s[i], s[(i + 1) % n], color);
    Fringe(s, color, kSoftEdge);
}

void UiGeometry::Ring(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, const Color& color) {
    // Points are paired by index, so both outlines must come from the same item under the same
    // transform.
    if (outer.size() < 3 || outer.size() != inner.size()) return;
    for (std::size_t i = 0, n = outer.size(); i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        Triangle(outer[i], outer[j], inner[j], color);
        Triangle(outer[i], inner[j], inner[i], color);
    }
    Fringe(outer, color, kSoftEdge);
    // The inner outline's normals also point outwards, so a negative side fades into the hole.
    Fringe(inner, color, -kSoftEdge);
}

void UiGeometry::Shape(const ui::UIDrawItem& item, float alpha) {
    const Color fill = Faded(item.color, alpha), line = Faded(item.lineColor, alpha);
    const bool hasLine = item.lineSize > 0 && line.a > 0;
    if (item.kind == ui::UIDrawKind::Polygon && item.points.size() < 3) return;
    if (fill.a > 0) {
        if (item.kind == ui::UIDrawKind::Rect && toScreen_.b == 0 && toScreen_.c == 0) {
            Quad(item.local, {0, 0, 1, 1}, fill);  // upright rectangles need no soft edge
        } else {
            Perimeter(item, 0, outer_);
            ToScreen(outer_);
            Fill(outer_, fill);
        }
    }
    if (hasLine) {
        // Traced again because the fill may have been skipped or sent through Quad, leaving
        // another item's points in outer_. The inset is in local units, so the line's thickness
        // scales with the item.
        Perimeter(item, 0, outer_);
        Perimeter(item, item.lineSize, inner_);
        ToScreen(outer_);
        ToScreen(inner_);
        Ring(outer_, inner_, line);
    }
}

void UiGeometry::Image(const ui::UIDrawItem& item, int textureWidth, int textureHeight, float alpha) {
    if (textureWidth <= 0 || textureHeight <= 0) return;
    const Color tint = Faded(item.color, alpha);
    const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
    Rect src = item.source;
    if (src.width <= 0 || src.height <= 0) src = {0, 0, tw, th};
    // Half a texel in from the source's edges, so linear filtering never reaches the
    // neighbouring sprite of an atlas (or wraps round to the far side of the texture).
    const float insetX = std::min(0.5f, src.width * 0.25f), insetY = std::min(0.5f, src.height * 0.25f);
    const Rect uv{(src.x + insetX) / tw, (src.y + insetY) / th, (src.width - 2 * insetX) / tw,
                  (src.height - 2 * insetY) / th};
    const Rect& r = item.local;
    const float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);

    // One unit larger on each side, so by default nothing is trimmed.
    Rect crop{r.x - 1, r.y - 1, r.width + 2, r.height + 2};
    switch (item.fillMethod) {
        case ui::FillMethod::Horizontal:
            // At 0.25 of a 200-wide item the crop is 50 wide and starts 150 in when filling from
            // the right.
            crop.width = r.width * amount;
            crop.x = item.fillOrigin == ui::FillOrigin::Right ? r.x + r.width - crop.width : r.x;
            crop.y = r.y;
            crop.height = r.height;
            break;
        case ui::FillMethod::Vertical:
            crop.height = r.height * amount;
            crop.y = item.fillOrigin == ui::FillOrigin::Bottom ? r.y + r.height - crop.height : r.y;
            crop.x = r.x;
            crop.width = r.width;
            break;
        case ui::FillMethod::Radial360:
            if (!item.hasScale9) {
                Radial(item, uv, tint);
                return;
            }
            break;
        case ui::FillMethod::None:
            break;
    }
    // Without a fill method the amount is ignored, and a zero there still draws.
    if (amount <= 0 && item.fillMethod != ui::FillMethod::None) return;

    if (!item.hasScale9) {
        QuadCropped(r, uv, crop, tint);
        return;
    }
    // Nine slices: the corners keep their pixel size, edges stretch one way, the middle both.
    const Rect& s9 = item.scale9;
    float left = s9.x, right = src.width - (s9.x + s9.width), top = s9.y, bottom = src.height - (s9.y + s9.height);
    // Margins wider than the item shrink together: 10 and 10 in a width of 12 give k = 12 / 20 =
    // 0.6, so 6 and 6, with an empty middle that QuadCropped drops.
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > r.height && top + bottom > 0) {
        const float k = r.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const std::array<float, 4> xs = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const std::array<float, 4> ys = {r.y, r.y + top, r.y + r.height - bottom, r.y + r.height};
    // The cuts use the unshrunk grid, so a shrunk corner still shows its whole picture. Only the
    // outer ends are inset, as the inner cuts border on the same sprite.
    const std::array<float, 4> us = {src.x + insetX, src.x + s9.x, src.x + s9.x + s9.width, src.x + src.width - insetX};
    const std::array<float, 4> vs = {src.y + insetY, src.y + s9.y, src.y + s9.y + s9.height, src.y + src.height - insetY};
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t col = 0; col < 3; ++col) {
            const Rect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            const Rect cellUv{us[col] / tw, vs[row] / th, (us[col + 1] - us[col]) / tw, (vs[row + 1] - vs[row]) / th};
            // Cropping cell by cell lets the fill level cross the grid without squeezing the
            // slices.
            QuadCropped(cell, cellUv, crop, tint);
        }
    }
}

void UiGeometry::Radial(const ui::UIDrawItem& item, Rect uv, Color color) {
    const float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    const Rect& r = item.local;
    const Vec2 c{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // Angles on screen (y down): 0 points right, a quarter turn points down.
    float start = -0.5f * kPi;
    if (item.fillOrigin == ui::FillOrigin::Right) start = 0;
    if (item.fillOrigin == ui::FillOrigin::Bottom) start = 0.5f * kPi;
    if (item.fillOrigin == ui::FillOrigin::Left) start = kPi;
    const float dir = item.fillClockwise ? 1.0f : -1.0f;
    const float sweep = amount * 2 * kPi;
    // The boundary point at turn `d` from the start, on the rectangle's edge.
    auto edge = [&](float d) {
        const float a = start + dir * d;
        const Vec2 v{std::cos(a), std::sin(a)};
        // Distances along the ray to the vertical and horizontal sides; the nearer is hit first.
        // Half sizes 50 and 25 at 45 degrees give 70.7 and 35.4, so the point lies (25, 25) from
        // the centre. 1e9 replaces a division by almost zero and lets the other side win.
        const float tx = std::abs(v.x) > 1e-6f ? hw / std::abs(v.x) : 1e9f;
        const float ty = std::abs(v.y) > 1e-6f ? hh / std::abs(v.y) : 1e9f;
        return c + v * std::min(tx, ty);
    };
    // The sweep's ends and every corner inside it, in sweep order: the edge between two
    // neighbours is then straight.
    std::array<float, 6> turns{};
    std::size_t count = 0;
    turns[count++] = 0;
    const std::array<Vec2, 4> corners = {Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}, Vec2{-hw, -hh}};
    for (const Vec2& k : corners) {
        float d = (std::atan2(k.y, k.x) - start) * dir;
        // fmod keeps the sign of its input, so two full turns are added first. On a square filled
        // clockwise from the top the corners fall at 1/8, 3/8, 5/8 and 7/8 of a turn; an amount of
        // 0.5 takes two of them and makes three triangles.
        d = std::fmod(d + 4 * kPi, 2 * kPi);
        // A corner right at the start or end would only add an empty triangle.
        if (d > 1e-5f && d < sweep) turns[count++] = d;
    }
    // turns[0] stays in place; anticlockwise fills, for one, meet the corners in reverse.
    for (std::size_t i = 2; i < count; ++i)  // at most four corners: insertion sort
        for (std::size_t j = i; j > 1 && turns[j - 1] > turns[j]; --j) std::swap(turns[j - 1], turns[j]);
    turns[count++] = sweep;
    // Coordinates follow the position in the rectangle, so the picture stays still while the sweep
    // grows.
    auto texel = [&](Vec2 p) {
        return Vec2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
    };
    const Vec2 sc = toScreen_.Apply(c);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const Vec2 a = edge(turns[i]), b = edge(turns[i + 1]);
        Vertex(sc, texel(c), color);
        Vertex(toScreen_.Apply(a), texel(a), color);
        Vertex(toScreen_.Apply(b), texel(b), color);
    }
}

}  // namespace engine
