/*
 * Holds the out-of-line arithmetic of the UI value types: clipping rectangles, undoing transforms
 * and reading hex colours.
 */
#include "engine/ui/UITypes.h"

#include <algorithm>
#include <cctype>

namespace engine::ui {

// Disjoint rectangles give zero width or height, which Contains rejects for every point.
Rect Rect::Intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A collapsed transform, such as scale 0, has no inverse; the zero matrix sends every point to
    // (0, 0).
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// out is written only on success; "#FF8000" gives bytes 255, 128, 0 and keeps alpha at 255.
bool ParseColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(text[1 + i * 2 + k])));
            int digit = (ch >= '0' && ch <= '9') ? ch - '0' : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10 : -1;
            if (digit < 0) return false;
            byte = byte * 16 + static_cast<unsigned>(digit);
        }
        v[i] = byte;
    }
    out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
    return true;
}

}  // namespace engine::ui
