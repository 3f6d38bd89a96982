#pragma once
// TextMeasurer: how wide a run of text is and how tall a line is, for layout. The
// headless default gives every glyph the same advance; a window build plugs in one that
// asks the real font.
#include <string>
#include <string_view>

namespace engine::ui {

struct TextStyle {
    std::string font;  // resource path of the font; empty = the default font
    float size = 24;   // pixels
    bool bold = false, italic = false;
    float letterSpacing = 0;  // extra pixels after each glyph
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual float MeasureWidth(std::string_view utf8, const TextStyle& style) = 0;
    virtual float LineHeight(const TextStyle& style) = 0;
};

// Every code point advances size * advance pixels; lines are size * lineHeight tall.
class FixedAdvanceMeasurer : public TextMeasurer {
public:
    float advance = 0.5f;
    float lineHeight = 1.25f;
    float MeasureWidth(std::string_view utf8, const TextStyle& style) override;
    float LineHeight(const TextStyle& style) override { return style.size * lineHeight; }
};

// Number of UTF-8 code points (continuation bytes are not counted).
int CountCodePoints(std::string_view utf8);

}  // namespace engine::ui
