/*
 * Splits marked-up text into runs of one style each. Parse looks for bracketed tags, passes the
 * plain text before a known tag to Emit, then calls the tag's handler, which changes the style
 * stack in State; text after the tag takes the style now on top. Unknown tags and an unclosed
 * bracket stay in the text as written.
 */
#include "engine/ui/UBBParser.h"

#include <charconv>

namespace engine::ui {

// A break is a flag on the last run, so an empty run is added when there is none or it already has
// its break. "a\n\nb" gives "a" with a break, an empty run with a break, then "b".
void UBBParser::State::LineBreak() {
    if (out->empty() || out->back().lineBreak) {
        TextRun empty = current();
        empty.text.clear();
        out->push_back(empty);
    }
    out->back().lineBreak = true;
}

void UBBParser::State::Emit(std::string_view text) {
    if (text.empty()) return;
    const TextRun& style = current();
    // Text in an unchanged style joins the previous run, unless a line break has closed that run.
    if (!out->empty()) {
        TextRun& last = out->back();
        if (!last.lineBreak && last.color == style.color && last.size == style.size && last.bold == style.bold &&
            last.italic == style.italic && last.underline == style.underline) {
            last.text.append(text);
            return;
        }
    }
    TextRun run = style;
    run.text = std::string(text);
    run.lineBreak = false;
    out->push_back(std::move(run));
}

UBBParser::UBBParser() {
    auto styleTag = [](auto apply) {
        return [apply](State& s, bool closing, std::string_view attr) {
            // Closing pops the top style without looking at the tag's name, so tags have to be
            // nested properly. Opening pushes a copy of the current style, so [b][i] gives bold
            // italic.
            if (closing) {
                s.Pop();
                return;
            }
            s.Push();
            apply(s.current(), attr);
        };
    };
    handlers_["color"] = styleTag([](TextRun& r, std::string_view attr) { ParseColor(attr, r.color); });
    handlers_["size"] = styleTag([](TextRun& r, std::string_view attr) {
        float v = 0;
        auto res = std::from_chars(attr.data(), attr.data() + attr.size(), v);
        // A bad or non-positive size keeps the inherited one; the style was pushed all the same,
        // so the closing tag still has its match.
        if (res.ec == std::errc() && v > 0) r.size = v;
    });
    handlers_["b"] = styleTag([](TextRun& r, std::string_view) { r.bold = true; });
    handlers_["i"] = styleTag([](TextRun& r, std::string_view) { r.italic = true; });
    handlers_["u"] = styleTag([](TextRun& r, std::string_view) { r.underline = true; });
    handlers_["br"] = [](State& s, bool closing, std::string_view) {
        if (!closing) s.LineBreak();
    };
}

void UBBParser::SetTagHandler(std::string name, TagHandler handler) { handlers_[std::move(name)] = std::move(handler); }

std::vector<TextRun> UBBParser::Parse(std::string_view text, const TextRun& base) {
    std::vector<TextRun> out;
    State state;
    state.out = &out;
    state.styles.push_back(base);
    // literal marks the start of text not yet emitted, while i searches ahead.
    std::size_t i = 0, literal = 0;
    auto flush = [&](std::size_t end) {
        // Plain text, with '\n' as a line break.
        std::string_view chunk = text.substr(literal, end - literal);
        std::size_t nl;
        while ((nl = chunk.find('\n')) != std::string_view::npos) {
            state.Emit(chunk.substr(0, nl));
            state.LineBreak();
            chunk.remove_prefix(nl + 1);
        }
        state.Emit(chunk);
    };
    while (i < text.size()) {
        if (text[i] != '[') {
            ++i;
            continue;
        }
        std::size_t close = text.find(']', i);
        if (close == std::string_view::npos) break;
        std::string_view inside = text.substr(i + 1, close - i - 1);
        bool closing = !inside.empty() && inside[0] == '/';
        if (closing) inside.remove_prefix(1);
        std::size_t eq = inside.find('=');
        std::string_view tag = inside.substr(0, eq);
        std::string_view attr = eq == std::string_view::npos ? std::string_view{} : inside.substr(eq + 1);
        auto handler = handlers_.find(tag);
        if (handler == handlers_.end()) {  // not a tag we know: literal text
            // Moves on by one character, not past the bracket, so that in "[x[b]" the inner [b] is
            // still found. literal stays put, which keeps the skipped text.
            ++i;
            continue;
        }
        // Has to come before the handler, or the text in front of the tag would get the new style.
        flush(i);
        handler->second(state, closing, attr);
        i = close + 1;
        literal = i;
    }
    flush(text.size());
    return out;
}

}  // namespace engine::ui
