#include "engine/ui/BidiRuns.h"

namespace engine::ui {
namespace {

enum class Kind { Right, Left, Neutral };

Kind KindOf(char32_t cp) {
    if ((cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
        return Kind::Right;
    if ((cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || cp >= 0x00C0)
        return Kind::Left;
    return Kind::Neutral;
}

// Decodes the code point at `i` and moves past it (malformed bytes count as themselves).
char32_t Next(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? (b & 0x07u) : extra == 2 ? (b & 0x0Fu) : extra == 1 ? (b & 0x1Fu) : b;
    for (; extra > 0 && i < s.size(); --extra) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    return cp;
}

}  // namespace

void SplitBidiRuns(std::string_view line, std::vector<BidiRun>& out) {
    out.clear();
    // Strong runs first, neutrals left pending until the next strong letter decides them.
    std::size_t pendingBegin = std::string_view::npos;
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t at = i;
        const Kind kind = KindOf(Next(line, i));
        if (kind == Kind::Neutral) {
            if (pendingBegin == std::string_view::npos) pendingBegin = at;
            continue;
        }
        const bool rtl = kind == Kind::Right;
        const std::size_t from = pendingBegin == std::string_view::npos ? at : pendingBegin;
        if (!out.empty() && out.back().rightToLeft == rtl) {
            out.back().end = i;  // neutrals between two runs of one direction join them
        } else {
            if (!out.empty() && from < at) {
                // Neutrals between runs of different directions go with the line's direction.
                if (out.back().rightToLeft) out.back().end = at;
                else out.push_back({from, at, true});
            } else if (out.empty() && from < at) {
                out.push_back({from, at, true});
            }
            if (!out.empty() && out.back().rightToLeft == rtl) out.back().end = i;
            else out.push_back({at, i, rtl});
        }
        pendingBegin = std::string_view::npos;
    }
    if (pendingBegin != std::string_view::npos) {
        if (!out.empty() && out.back().rightToLeft) out.back().end = line.size();
        else out.push_back({pendingBegin, line.size(), true});
    }
    if (out.empty()) out.push_back({0, line.size(), true});
}

}  // namespace engine::ui
