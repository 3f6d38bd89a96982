/*
 * Measures text without a font by giving each code point the same width.
 */
#include "engine/ui/TextMeasurer.h"

namespace engine::ui {

int CountCodePoints(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// At size 24, advance 0.5 and no spacing, three letters measure 36 pixels.
float FixedAdvanceMeasurer::MeasureWidth(std::string_view utf8, const TextStyle& style) {
    return static_cast<float>(CountCodePoints(utf8)) * (style.size * advance + style.letterSpacing);
}

}  // namespace engine::ui
