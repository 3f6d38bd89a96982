/*
 * Finds which characters of a text a folder of fonts cannot draw. The constructor opens the fonts
 * and the destructor closes them, so they stay open between calls; Missing decodes the UTF-8 by
 * hand and asks the fonts one after another until one has the glyph.
 */
#include "tools/langcheck/GlyphCoverage.h"

#include <algorithm>
#include <set>

#include <SDL_ttf.h>
#include <fmt/format.h>

namespace langcheck {

namespace fs = std::filesystem;

GlyphCoverage::GlyphCoverage(const fs::path& fontsDir) {
    std::error_code ec;
    std::vector<fs::path> files;
    // With `ec` a folder that cannot be opened yields no entries instead of throwing, which leaves
    // fontCount() at 0 for the caller to report.
    for (const auto& entry : fs::directory_iterator(fontsDir, ec))
        if (entry.path().extension() == ".ttf" || entry.path().extension() == ".otf") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        if (TTF_Font* font = TTF_OpenFont(file.c_str(), 16)) fonts_.push_back(font);
}

GlyphCoverage::~GlyphCoverage() {
    for (TTF_Font* font : fonts_) TTF_CloseFont(font);
}

std::vector<std::string> GlyphCoverage::Missing(std::string_view utf8) const {
    std::vector<std::string> out;
    std::set<char32_t> seen;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const auto b = static_cast<unsigned char>(utf8[i++]);
        // The lead byte gives the number of bytes that follow, each adding six bits: C3 A9 has
        // extra = 1 and starts at 3, then (3 << 6) | 0x29 = 0xE9.
        int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 3 ? (b & 0x07u) : extra == 2 ? (b & 0x0Fu) : extra == 1 ? (b & 0x1Fu) : b;
        for (; extra > 0 && i < utf8.size(); --extra) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3Fu);
        // Line breaks and joiners are layout, not glyphs.
        if (cp < 0x20 || cp == 0x200C || cp == 0x200D || !seen.insert(cp).second) continue;
        const bool held = std::any_of(fonts_.begin(), fonts_.end(),
                                      [cp](TTF_Font* font) { return TTF_GlyphIsProvided32(font, cp) != 0; });
        if (!held) out.push_back(fmt::format("U+{:04X} {}", static_cast<std::uint32_t>(cp), utf8.substr(start, i - start)));
    }
    return out;
}

}  // namespace langcheck
