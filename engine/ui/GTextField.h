#pragma once
// GTextField: a text with font, size, colour, alignment and outline; optional UBB markup
// (parsed by UIConfig::ubbParser()) and a text direction. Laid out here with
// UIConfig::textMeasurer(): lines break at '\n', [br] and, unless single-line or
// auto-sized on both axes, where the next word would pass the width.
#include <string>
#include <vector>

#include "engine/ui/GObject.h"
#include "engine/ui/PackageItem.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UBBParser.h"

namespace engine::ui {

class GTextField : public GObject {
public:
    std::string text() const override { return text_; }
    void SetText(std::string_view text) override;

    Color color() const override { return color_; }
    void SetColor(Color c) override;
    const std::string& font() const { return style_.font; }
    void SetFont(std::string font);  // resource path of the font
    float fontSize() const { return style_.size; }
    void SetFontSize(float size);
    AlignType align() const { return align_; }
    void SetAlign(AlignType a) { align_ = a; }
    VertAlignType verticalAlign() const { return valign_; }
    void SetVerticalAlign(VertAlignType a) { valign_ = a; }
    bool ubbEnabled() const { return ubb_; }
    void SetUBBEnabled(bool v);
    bool singleLine() const { return singleLine_; }
    void SetSingleLine(bool v);
    AutoSizeType autoSize() const { return autoSize_; }
    void SetAutoSize(AutoSizeType a);
    // Inherit follows UIConfig::textDirection.
    TextDirection direction() const { return direction_; }
    void SetDirection(TextDirection d);
    bool isRightToLeft() const;
    void SetStroke(float size, Color color) { strokeSize_ = size; strokeColor_ = color; }
    void SetLetterSpacing(float px);
    void SetLineSpacing(float px);

    // Size of the laid-out text, pixels.
    float textWidth() const;
    float textHeight() const;

    struct LaidRun {
        TextRun run;
        Rect box;  // local coordinates, before vertical alignment
    };
    // The laid-out runs (rebuilt when something changed).
    const std::vector<LaidRun>& Layout() const;

protected:
    void DrawSelf(DrawContext& context, const Affine& transform) const override;
    void HandleSizeChanged() override { dirty_ = true; }

private:
    void Changed();

    std::string text_;
    Color color_{0, 0, 0, 1};
    TextStyle style_;
    AlignType align_ = AlignType::Left;
    VertAlignType valign_ = VertAlignType::Top;
    bool ubb_ = false, singleLine_ = false;
    AutoSizeType autoSize_ = AutoSizeType::None;
    TextDirection direction_ = TextDirection::Inherit;
    float strokeSize_ = 0, lineSpacing_ = 0;
    Color strokeColor_{0, 0, 0, 1};
    mutable bool dirty_ = true;
    mutable std::vector<LaidRun> laid_;
    mutable float textWidth_ = 0, textHeight_ = 0;
};

}  // namespace engine::ui
