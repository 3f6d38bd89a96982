/*
 * Finds, opens and caches TrueType fonts, and measures text with them. TtfFonts::Get detects the
 * text's script, looks in the cache, and on a miss resolves a file, opens it and swaps in a script
 * font if a needed glyph is missing. TtfTextMeasurer asks Get for a font per run and adds up the
 * widths, turning to a fixed-advance estimate when there is none. The cache owns the handles, so
 * callers must not close them.
 */
#include "engine/sdl/TtfText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Where Debian puts the Noto (fonts-noto-core, fonts-noto-cjk) and DejaVu fonts.
constexpr std::array<const char*, 3> kSystemFontDirs = {"/usr/share/fonts/truetype/noto",
                                                        "/usr/share/fonts/opentype/noto",
                                                        "/usr/share/fonts/truetype/dejavu"};
constexpr std::array<std::string_view, 3> kFontExtensions = {".ttf", ".otf", ".ttc"};

// Scripts a Latin font usually lacks, with the Noto family that has them.
enum class Script : std::uint8_t { Latin, Arabic, Hebrew, Thai, Cjk };

struct ScriptFont {
    const char* harfBuzzName;  // ISO 15924 code for the shaper
    const char* regular;
    const char* bold;
};
// Indexed by the value of Script, so the rows must stay in the order of that enum. The Latin row
// is all null: it sets no shaper script and is not used for a fallback name.
constexpr std::array<ScriptFont, 5> kScriptFonts = {{
    {nullptr, nullptr, nullptr},
    {"Arab", "NotoSansArabic-Regular", "NotoSansArabic-Bold"},
    {"Hebr", "NotoSansHebrew-Regular", "NotoSansHebrew-Bold"},
    {"Thai", "NotoSansThai-Regular", "NotoSansThai-Bold"},
    {"Hani", "NotoSansCJK-Regular", "NotoSansCJK-Bold"},
}};

// The next code point of UTF-8 text (malformed bytes read as themselves).
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto b = static_cast<unsigned char>(text[i++]);
    // The lead byte tells how many continuation bytes follow, each adding six bits. For D7 90,
    // extra is 1, the lead gives 0x17, and (0x17 << 6) | 0x10 is 0x5D0, a Hebrew letter. A stray
    // continuation byte has extra 0 and is returned unchanged; a sequence cut off by the end of
    // the text stops there.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? (b & 0x07u) : extra == 2 ? (b & 0x0Fu) : extra == 1 ? (b & 0x1Fu) : b;
    for (; extra > 0 && i < text.size(); --extra) cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
    return cp;
}

// Latin here means that no special font family is needed: Greek, Cyrillic and whatever else lies
// outside these ranges also land there. Cjk covers kana and Hangul as well as Han.
Script ScriptOf(char32_t cp) {
    if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0xFB50 && cp <= 0xFDFF) ||
        (cp >= 0xFE70 && cp <= 0xFEFF))
        return Script::Arabic;
    if (cp >= 0x0590 && cp <= 0x05FF) return Script::Hebrew;
    if (cp >= 0x0E00 && cp <= 0x0E7F) return Script::Thai;
    if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xFF00 && cp <= 0xFFEF))
        return Script::Cjk;
    return Script::Latin;
}

// The first code point outside Latin, and its script (Latin when there is none).
Script DetectScript(std::string_view text, char32_t& first) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = NextCodePoint(text, i);
        const Script s = ScriptOf(cp);
        // Only the first non-Latin script counts, so text mixing several must be split into runs
        // before it gets here.
        if (s != Script::Latin) {
            first = cp;
            return s;
        }
    }
    first = 0;
    return Script::Latin;
}

std::string SystemFont(std::string_view fileName) {
    // With an error code, exists reports a folder it cannot read as a missing file instead of
    // throwing. Folder order outranks extension order.
    std::error_code ec;
    for (const char* dir : kSystemFontDirs) {
        for (std::string_view ext : kFontExtensions) {
            fs::path file = fs::path(dir) / (std::string(fileName) + std::string(ext));
            if (fs::exists(file, ec)) return file.string();
        }
    }
    return {};
}

// Logs, once per font, that a system font stands in for a packaged one.
void NoteSystemFont(std::string_view packaged, const std::string& system) {
    static std::vector<std::string> told;  // the packaged paths already logged
    if (std::find(told.begin(), told.end(), packaged) != told.end()) return;
    told.emplace_back(packaged);
    Log::Infof("text: no packaged font {}; using the system's {}", packaged, system);
}

// The packaged font data/Fonts/<fileName>.ttf|.otf|.ttc, else the system's font of that
// name (logged once per name: the packaged fonts are what the game ships with).
std::string PackagedOrSystemFont(std::string_view fileName) {
    const std::string packagedPath = "Fonts/" + std::string(fileName);
    fs::path packaged = Resources::Locate(packagedPath, kFontExtensions);
    if (!packaged.empty()) return packaged.string();
    std::string system = SystemFont(fileName);
    if (!system.empty()) NoteSystemFont(packagedPath, system);
    return system;
}

// Folds one more value into a running hash. The result depends on the order of the calls, so the
// fields of a key must be mixed in a fixed order.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) { return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2)); }

}  // namespace

TtfFonts::TtfFonts() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Errorf("text: SDL_ttf cannot start ({}); text is not drawn", TTF_GetError());
        return;
    }
    ready_ = true;
}

TtfFonts::~TtfFonts() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, entry] : fonts_)
        if (entry.handle) TTF_CloseFont(entry.handle);
    fonts_.clear();
    if (ready_) TTF_Quit();
}

std::string TtfFonts::ResolveFile(std::string_view font, bool bold) {
    if (!font.empty()) {
        fs::path packaged = Resources::Locate(font, kFontExtensions);
        if (!packaged.empty()) return packaged.string();
        // System folders are searched by bare file name: Fonts/NotoSans-Bold is looked up as
        // NotoSans-Bold.
        const std::string name = fs::path(font).filename().string();
        std::string system = SystemFont(name);
        if (!system.empty()) {
            NoteSystemFont(font, system);
            return system;
        }
    }
    // The bold flag picks a file only for this default; a named font that was found keeps its own
    // file, and Get thickens it if needed.
    std::string fallback = PackagedOrSystemFont(bold ? "NotoSans-Bold" : "NotoSans-Regular");
    if (fallback.empty()) fallback = SystemFont(bold ? "DejaVuSans-Bold" : "DejaVuSans");
    return fallback;
}

TTF_Font* TtfFonts::Get(std::string_view font, int pixelSize, bool bold, bool italic, bool rightToLeft,
                        std::string_view text) {
    if (!ready_) return nullptr;
    // Clamped before hashing, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    char32_t first = 0;
    const Script script = DetectScript(text, first);
    std::uint64_t key = std::hash<std::string_view>{}(font);
    key = Mix(key, static_cast<std::uint64_t>(pixelSize));
    // Packs the flags into separate bits, with the script from bit 3 up: bold, right-to-left
    // Hebrew gives 1 + 4 + (2 << 3) = 21.
    key = Mix(key, (bold ? 1u : 0u) | (italic ? 2u : 0u) | (rightToLeft ? 4u : 0u) |
                       (static_cast<unsigned>(script) << 3));
    auto found = fonts_.find(key);
    // The path is compared as well, since two paths may hash alike. A cached null handle is also a
    // hit, so a font that failed is neither retried nor logged again.
    if (found != fonts_.end() && found->second.font == font) return found->second.handle;

    Entry entry;
    entry.font = std::string(font);
    const std::string file = ResolveFile(font, bold);
    if (file.empty()) {
        Log::Warnf("text: no font file for '{}' and no system font; text is not drawn", font);
    } else {
        entry.handle = TTF_OpenFont(file.c_str(), pixelSize);
        if (!entry.handle) Log::Warnf("text: cannot open the font {} ({})", file, TTF_GetError());
    }
    // Remembers whether the face is already bold, so that synthetic bold is not laid over it.
    bool boldFile = file.find("Bold") != std::string::npos;
    const ScriptFont& sf = kScriptFonts[static_cast<std::size_t>(script)];
    if (entry.handle && script != Script::Latin && !TTF_GlyphIsProvided32(entry.handle, first)) {
        const char* name = bold ? sf.bold : sf.regular;
        TTF_Font* f = nullptr;
        const std::string other = PackagedOrSystemFont(name);
        if (!other.empty()) f = TTF_OpenFont(other.c_str(), pixelSize);
        // A packaged font holds only the glyphs of the game's texts: a text from elsewhere
        // (a name typed by the player) is drawn from the full system font.
        if (f && !TTF_GlyphIsProvided32(f, first)) {
            const std::string full = SystemFont(name);
            // Reopening the same file could not supply the glyph. The packaged font is closed only
            // once the system one has opened, so a failure here still leaves a font to use.
            if (!full.empty() && full != other) {
                if (TTF_Font* g = TTF_OpenFont(full.c_str(), pixelSize)) {
                    TTF_CloseFont(f);
                    f = g;
                }
            }
        }
        // If no script font could be opened, the font first asked for stays in place.
        if (f) {
            TTF_CloseFont(entry.handle);
            entry.handle = f;
            boldFile = bold;
        }
    }
    // These settings live in the handle itself. That is why style, direction and script are part
    // of the key: texts sharing a handle would otherwise change each other's look.
    if (entry.handle) {
        int style = TTF_STYLE_NORMAL;
        if (bold && !boldFile) style |= TTF_STYLE_BOLD;
        if (italic) style |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(entry.handle, style);
        TTF_SetFontHinting(entry.handle, TTF_HINTING_LIGHT);
        if (sf.harfBuzzName) TTF_SetFontScriptName(entry.handle, sf.harfBuzzName);
        TTF_SetFontDirection(entry.handle, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    }
    TTF_Font* handle = entry.handle;
    // An entry is found here only when another path has the same hash. Its font is closed before
    // being replaced, so a handle should be fetched again through Get rather than stored for long.
    if (found != fonts_.end()) {
        if (found->second.handle) TTF_CloseFont(found->second.handle);
        found->second = std::move(entry);
    } else {
        fonts_.emplace(key, std::move(entry));
    }
    return handle;
}

float TtfTextMeasurer::MeasureWidth(std::string_view utf8, const ui::TextStyle& style) {
    const int px = static_cast<int>(std::lround(style.size));
    // Mixed-script text is drawn run by run, each in the font that has its letters.
    char32_t first = 0;
    // Purely Latin text skips the split and becomes one run over all its bytes.
    if (DetectScript(utf8, first) != Script::Latin) ui::SplitBidiRuns(utf8, runs_);
    else runs_.assign(1, ui::BidiRun{0, utf8.size(), false});
    int total = 0;
    for (const ui::BidiRun& run : runs_) {
        const std::string_view part = utf8.substr(run.begin, run.end - run.begin);
        TTF_Font* font = fonts_->Get(style.font, px, style.bold, style.italic, false, part);
        // The estimate replaces the whole string's width, not just this run's, so real and
        // estimated widths are not mixed.
        if (!font) return fallback_.MeasureWidth(utf8, style);
        scratch_.assign(part);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, scratch_.c_str(), &w, &h) != 0) return fallback_.MeasureWidth(utf8, style);
        total += w;
    }
    // Fonts open at whole pixel sizes, so the sum is scaled back to the exact size: 100 pixels
    // measured at 15 for size 15.4 become about 102.7. The max avoids dividing by zero when a size
    // rounds to 0. Letter spacing is added for each code point, the last included.
    return static_cast<float>(total) * (style.size / static_cast<float>(std::max(px, 1))) +
           style.letterSpacing * static_cast<float>(ui::CountCodePoints(utf8));
}

float TtfTextMeasurer::LineHeight(const ui::TextStyle& style) {
    const int px = static_cast<int>(std::lround(style.size));
    // Empty text counts as Latin, so the height comes from the style's own font whatever script is
    // later drawn on the line.
    TTF_Font* font = fonts_->Get(style.font, px, style.bold, style.italic, false, {});
    if (!font) return fallback_.LineHeight(style);
    return static_cast<float>(TTF_FontHeight(font)) * (style.size / static_cast<float>(std::max(px, 1)));
}

}  // namespace engine
