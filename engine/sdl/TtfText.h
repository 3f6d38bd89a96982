#pragma once
// TrueType text through SDL2_ttf for window runs: fonts opened once per (file, pixel size,
// style, direction), found by resource path under the packaged data (Fonts/NotoSans-Bold ->
// data/Fonts/NotoSans-Bold.ttf) or else among the system's Noto fonts; text whose script
// the font lacks (Arabic, Hebrew, Thai, CJK) falls back to the matching Noto family, the
// packaged one (data/Fonts, cut down to the game's texts) before the system's.
// TtfTextMeasurer plugs the same fonts into UI layout, so layout matches drawing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <vector>

#include "engine/ui/BidiRuns.h"
#include "engine/ui/TextMeasurer.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class TtfFonts {
public:
    TtfFonts();   // initialises SDL_ttf (logged when it cannot)
    ~TtfFonts();  // closes every font
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    // The font to draw or measure `text` with: `font` is a resource path ("" = the default
    // sans), `pixelSize` the line's em size in pixels. Null (logged once per font) when no
    // file can be found or opened.
    TTF_Font* Get(std::string_view font, int pixelSize, bool bold, bool italic, bool rightToLeft,
                  std::string_view text);

    // The font file a resource path names: data/<path>.ttf|.otf|.ttc, else a system font of
    // the same file name, else the system's default sans; "" when there is none at all.
    static std::string ResolveFile(std::string_view font, bool bold);

private:
    struct Entry {
        std::string font;  // the resource path asked for, to tell hash collisions apart
        TTF_Font* handle = nullptr;
    };
    bool ready_ = false;
    std::unordered_map<std::uint64_t, Entry> fonts_;
    std::unordered_map<std::uint64_t, std::string> files_;  // by hash of (path, bold, script)
};

class TtfTextMeasurer final : public ui::TextMeasurer {
public:
    explicit TtfTextMeasurer(std::shared_ptr<TtfFonts> fonts) : fonts_(std::move(fonts)) {}
    float MeasureWidth(std::string_view utf8, const ui::TextStyle& style) override;
    float LineHeight(const ui::TextStyle& style) override;

private:
    std::shared_ptr<TtfFonts> fonts_;
    std::string scratch_;  // null-terminated copy of the measured text, reused
    std::vector<ui::BidiRun> runs_;
    ui::FixedAdvanceMeasurer fallback_;  // when no font file exists at all
};

}  // namespace engine
