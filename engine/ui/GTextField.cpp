/*
 * Turns a text and its style into positioned runs and draws each as one item. Setters that can
 * alter the measured size go through Changed(); colour and direction only mark the layout stale.
 * Layout() rebuilds its cache when dirty_ is set: it splits the text into runs, fills lines with
 * pieces, then aligns and stacks the lines. Vertical alignment is added in DrawSelf(), so it needs
 * no new layout.
 */
#include "engine/ui/GTextField.h"

#include <algorithm>

#include "engine/ui/DrawContext.h"
#include "engine/ui/UIConfig.h"

namespace engine::ui {

// Without auto-size the layout waits until someone asks for it. With auto-size it runs at once,
// because the object's own size depends on the result.
void GTextField::Changed() {
    dirty_ = true;
    if (autoSize_ == AutoSizeType::None) return;
    // Both: measured unwrapped; Height: wrapped at the current width.
    Layout();
    // A size change comes back through HandleSizeChanged(), which sets dirty_ again, so the next
    // reader lays out once more at the new size. It does not call Changed(), so there is no
    // endless loop.
    SetSize(autoSize_ == AutoSizeType::Both ? textWidth_ : width(), textHeight_);
}

void GTextField::SetText(std::string_view text) {
    text_ = std::string(text);
    Changed();
}
void GTextField::SetColor(Color c) {
    // The laid-out runs carry their own colour, so they must be rebuilt although no size changes.
    color_ = c;
    dirty_ = true;
}
void GTextField::SetFont(std::string font) {
    style_.font = std::move(font);
    Changed();
}
void GTextField::SetFontSize(float size) {
    style_.size = size;
    Changed();
}
void GTextField::SetUBBEnabled(bool v) {
    ubb_ = v;
    Changed();
}
void GTextField::SetSingleLine(bool v) {
    singleLine_ = v;
    Changed();
}
void GTextField::SetAutoSize(AutoSizeType a) {
    autoSize_ = a;
    Changed();
}
void GTextField::SetDirection(TextDirection d) {
    direction_ = d;
    dirty_ = true;
}
void GTextField::SetLetterSpacing(float px) {
    style_.letterSpacing = px;
    Changed();
}
void GTextField::SetLineSpacing(float px) {
    lineSpacing_ = px;
    Changed();
}

bool GTextField::isRightToLeft() const {
    TextDirection d = direction_ == TextDirection::Inherit ? UIConfig::textDirection : direction_;
    return d == TextDirection::RightToLeft;
}

float GTextField::textWidth() const {
    Layout();
    return textWidth_;
}
float GTextField::textHeight() const {
    Layout();
    return textHeight_;
}

namespace {
// Byte length of the UTF-8 sequence starting with `c`.
std::size_t SeqLen(unsigned char c) { return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4; }
}  // namespace

const std::vector<GTextField::LaidRun>& GTextField::Layout() const {
    if (!dirty_) return laid_;
    dirty_ = false;
    laid_.clear();
    TextMeasurer& measurer = UIConfig::textMeasurer();
    TextRun base;
    base.color = color_;
    std::vector<TextRun> runs;
    if (ubb_) {
        runs = UIConfig::ubbParser().Parse(text_, base);
    } else {
        // "a\nb" becomes "a" with a line break and then "b". A text ending in a newline leaves an
        // empty last run, which still adds a line to the height.
        std::string_view rest = text_;
        std::size_t nl;
        while ((nl = rest.find('\n')) != std::string_view::npos) {
            TextRun r = base;
            r.text = std::string(rest.substr(0, nl));
            r.lineBreak = true;
            runs.push_back(std::move(r));
            rest.remove_prefix(nl + 1);
        }
        TextRun r = base;
        r.text = std::string(rest);
        runs.push_back(std::move(r));
    }
    const bool wrap = !singleLine_ && autoSize_ != AutoSizeType::Both && width() > 0;
    const float maxWidth = width();

    // Lines of pieces; each piece is part of one run.
    struct Line {
        std::vector<LaidRun> pieces;
        float width = 0, height = 0;
    };
    // Starts with one line so that lines.back() is valid from the outset and an empty text still
    // has the height of a line.
    std::vector<Line> lines(1);
    auto styleOf = [&](const TextRun& r) {
        TextStyle s = style_;
        if (r.size > 0) s.size = r.size;
        s.bold = r.bold;
        s.italic = r.italic;
        return s;
    };
    // Appends a piece to the current line and widens it. Only width and height of the box are
    // final here; x and y are set once the whole line is known.
    auto place = [&](const TextRun& r, std::string piece) {
        TextStyle s = styleOf(r);
        Line& line = lines.back();
        LaidRun laid{r, {}};
        laid.run.text = std::move(piece);
        laid.run.lineBreak = false;
        if (laid.run.size <= 0) laid.run.size = s.size;
        float w = measurer.MeasureWidth(laid.run.text, s);
        laid.box = {line.width, 0, w, measurer.LineHeight(s)};
        line.width += w;
        line.height = std::max(line.height, laid.box.height);
        line.pieces.push_back(std::move(laid));
    };
    for (const TextRun& r : runs) {
        if (!wrap) {
            place(r, r.text);
        } else {
            // Word by word: a break is allowed after a space and around wide (CJK) glyphs.
            std::string_view rest = r.text;
            std::string pending;
            TextStyle s = styleOf(r);
            while (!rest.empty()) {
                // Takes bytes up to and including the next space or character with a lead byte of
                // 0xE3 or more (U+3000 upwards), so "Hi there" yields "Hi " and "there". The min()
                // keeps a sequence cut off at the end of the text within bounds.
                std::size_t n = 0;
                while (n < rest.size()) {
                    unsigned char c = static_cast<unsigned char>(rest[n]);
                    std::size_t len = std::min(SeqLen(c), rest.size() - n);
                    n += len;
                    if (c == ' ' || c >= 0xE3) break;
                }
                std::string_view word = rest.substr(0, n);
                float used = lines.back().width + measurer.MeasureWidth(pending, s);
                float ww = measurer.MeasureWidth(word, s);
                // With a limit of 100, a line at 40, 30 pending and a word of 35, the sum is 105:
                // the pending text stays on this line and the word opens the next. A word too wide
                // for an empty line is kept there and overflows, which avoids a blank line before
                // it.
                if (used + ww > maxWidth && (used > 0)) {
                    if (!pending.empty()) place(r, std::move(pending));
                    // A moved-from string has an unspecified value, so it is emptied before reuse.
                    pending.clear();
                    lines.emplace_back();
                }
                pending.append(word);
                rest.remove_prefix(n);
            }
            // Placed even when empty, because the piece gives its line a height; empty pieces are
            // dropped when the lines are stacked.
            place(r, std::move(pending));
        }
        // Explicit breaks count even when wrapping is off, so a single-line field still splits at
        // them.
        if (r.lineBreak) lines.emplace_back();
    }
    // Place lines: alignment (mirrored for right-to-left), then vertical stacking.
    const bool rtl = isRightToLeft();
    AlignType align = align_;
    if (rtl && align == AlignType::Left) align = AlignType::Right;
    else if (rtl && align == AlignType::Right) align = AlignType::Left;
    float y = 0, widest = 0;
    for (Line& line : lines) {
        if (line.height == 0) line.height = measurer.LineHeight(style_);
        float box = width() > 0 ? width() : line.width;
        // For a box of 200 and a line of 120, centring starts at 40 and right alignment at 80.
        float x0 = align == AlignType::Left ? 0 : align == AlignType::Center ? (box - line.width) * 0.5f : box - line.width;
        // While Changed() is measuring, width() still belongs to the previous text, so aligning
        // within it would shift the new one.
        if (autoSize_ == AutoSizeType::Both) x0 = 0;
        float cursor = x0;
        if (rtl) {
            // Runs read from the right: the first run sits at the right end of the line.
            cursor = x0 + line.width;
            for (LaidRun& p : line.pieces) {
                cursor -= p.box.width;
                p.box.x = cursor;
            }
        } else {
            for (LaidRun& p : line.pieces) {
                p.box.x = cursor;
                cursor += p.box.width;
            }
        }
        for (LaidRun& p : line.pieces) {
            // Pieces share the bottom edge of the line: one 24 high in a line of 36 moves down by
            // 12.
            p.box.y = y + (line.height - p.box.height);
            if (!p.run.text.empty()) laid_.push_back(std::move(p));
        }
        widest = std::max(widest, line.width);
        y += line.height + lineSpacing_;
    }
    textWidth_ = widest;
    // Spacing belongs between lines only, so the one added after the last is taken off: two lines
    // of 20 with spacing 4 reach 48 and give 44.
    textHeight_ = std::max(0.f, y - lineSpacing_);
    return laid_;
}

void GTextField::DrawSelf(DrawContext& context, const Affine& transform) const {
    const auto& runs = Layout();
    // Negative when the text is taller than the field: 60 in a field of 40, centred, starts at -10
    // and sticks out equally at both ends.
    float dy = 0;
    if (valign_ == VertAlignType::Middle) dy = (height() - textHeight_) * 0.5f;
    else if (valign_ == VertAlignType::Bottom) dy = height() - textHeight_;
    const bool rtl = isRightToLeft();
    for (const LaidRun& p : runs) {
        Rect box = p.box;
        box.y += dy;
        UIDrawItem& item = context.Add(UIDrawKind::Text, transform, box);
        item.text = p.run.text;
        item.color = p.run.color;
        item.font = style_.font;
        item.fontSize = p.run.size;
        item.bold = p.run.bold;
        item.italic = p.run.italic;
        item.underline = p.run.underline;
        item.rightToLeft = rtl;
        item.strokeColor = strokeColor_;
        item.strokeSize = strokeSize_;
    }
}

}  // namespace engine::ui
