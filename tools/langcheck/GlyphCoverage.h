#pragma once
// Which characters the packaged fonts (data/Fonts) can draw: a text with a character none
// of them holds would show a blank box on a phone, where the system's fonts are not ours.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace langcheck {

class GlyphCoverage {
public:
    // Opens every font file of `fontsDir` (SDL_ttf must be initialised).
    explicit GlyphCoverage(const std::filesystem::path& fontsDir);
    ~GlyphCoverage();
    GlyphCoverage(const GlyphCoverage&) = delete;
    GlyphCoverage& operator=(const GlyphCoverage&) = delete;

    // The characters of `utf8` that no packaged font holds ("U+1F600 😀"), each once.
    std::vector<std::string> Missing(std::string_view utf8) const;
    std::size_t fontCount() const { return fonts_.size(); }

private:
    std::vector<_TTF_Font*> fonts_;
};

}  // namespace langcheck
