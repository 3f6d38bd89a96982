/*
 * Draws an audit as a timeline image with one row each for races, interstitials, videos and
 * breaches, and writes it as a PNG. Draw gets a Layout from LayoutOf, which maps trace seconds to
 * columns, and paints on a Canvas in back-to-front order: title, grid, row backgrounds, then the
 * data. Shapes and letters alike end in Canvas::Fill, which clips to the image. WritePng saves the
 * finished pixels separately, so a picture can be examined without touching the disk.
 */
#include "tools/adaudit/AdAuditPicture.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include <stb_image_write.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wcast-qual"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace adaudit {
namespace {

// Pixels per unit of the font, whose strokes are one unit thick.
constexpr int kTextScale = 2;
constexpr std::uint32_t kBackground = 0xFFFFFF;
constexpr std::uint32_t kInk = 0x202020;
constexpr std::uint32_t kGrid = 0xE8E8E8;
constexpr std::uint32_t kRowBack = 0xF6F6F6;

// Owns the image while it is painted. Later fills replace earlier ones without blending, so the
// order of calls decides what is visible.
class Canvas {
public:
    Canvas(int width, int height)
        : image_{width, height, std::vector<std::uint8_t>(3u * static_cast<std::size_t>(width) * static_cast<std::size_t>(height))} {
        Fill(0, 0, width, height, kBackground);
    }

    // x1 and y1 are exclusive. Clamping both ends lets callers pass marks that stick out over the
    // edge, and a rectangle wholly outside becomes empty.
    void Fill(int x0, int y0, int x1, int y1, std::uint32_t colour) {
        x0 = std::clamp(x0, 0, image_.width);
        x1 = std::clamp(x1, 0, image_.width);
        y0 = std::clamp(y0, 0, image_.height);
        y1 = std::clamp(y1, 0, image_.height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // Rows are packed without padding, three bytes per pixel: in an image 10 wide,
                // pixel (2, 1) starts at byte 3 * (1 * 10 + 2) = 36.
                std::uint8_t* p = &image_.rgb[3u * (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x))];
                p[0] = static_cast<std::uint8_t>(colour >> 16);
                p[1] = static_cast<std::uint8_t>(colour >> 8);
                p[2] = static_cast<std::uint8_t>(colour);
            }
        }
    }

    // Text with its top-left corner at (x, y).
    void Text(int x, int y, const std::string& text, std::uint32_t colour) {
        // The font routine takes a non-const char pointer, hence the copy.
        std::string copy = text;
        // A quad takes 64 bytes, so 937 fit; the font routine stops there and the rest of a longer
        // text is not drawn.
        std::array<char, 60000> buffer{};
        const int quads = stb_easy_font_print(0.0f, 0.0f, copy.data(), nullptr, buffer.data(), buffer.size());
        // Must match the 16 bytes the font routine writes per vertex: three floats and four colour
        // bytes. The colour is ignored in favour of the argument.
        struct Vertex {
            float x, y, z;
            unsigned char rgba[4];
        };
        const auto* vertices = reinterpret_cast<const Vertex*>(buffer.data());
        for (int q = 0; q < quads; ++q) {
            // Corners 0 and 2 of a quad are its top left and bottom right, enough for an upright
            // rectangle.
            const Vertex& a = vertices[4 * q];
            const Vertex& c = vertices[4 * q + 2];
            Fill(x + static_cast<int>(std::lround(a.x * kTextScale)), y + static_cast<int>(std::lround(a.y * kTextScale)),
                 x + static_cast<int>(std::lround(c.x * kTextScale)), y + static_cast<int>(std::lround(c.y * kTextScale)),
                 colour);
        }
    }

    // Leaves the canvas without its pixels, so it has to be the last call.
    Image Take() { return std::move(image_); }

private:
    Image image_;
};

// A tick step of 1, 2 or 5 times a power of ten giving at most about ten ticks.
double TickStep(double seconds) {
    const double rough = seconds / 10.0;
    // The lower bound keeps log10 away from zero. For 130 s, rough is 13 and power 10; 1 * 10 is
    // too small, so the step is 20 and the ticks run from 0 to 120.
    const double power = std::pow(10.0, std::floor(std::log10(std::max(rough, 1e-3))));
    // The 10 is needed when rough lies above 5 times the power: 95 s gives 9.5, and so a step of
    // 10.
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= rough) return m * power;
    }
    return 10.0 * power;
}

// A mark 3 pixels wide at `t` over the row, and a thin line while the ad is up.
void Mark(Canvas& canvas, const Layout& layout, int row, double t, std::optional<double> until, std::uint32_t colour) {
    const int top = Layout::RowTop(row);
    const int x = layout.X(t);
    // At least one pixel long, even when the ad closed within the same column.
    if (until) canvas.Fill(x, top + Layout::kRow / 2 - 2, std::max(x + 1, layout.X(*until)), top + Layout::kRow / 2 + 2, colour);
    canvas.Fill(x - 1, top + 4, x + 2, top + Layout::kRow - 4, colour);
}

}  // namespace

// Packs the bytes back into the 0xRRGGBB form that Fill takes. The caller must keep x and y inside
// the image.
std::uint32_t Image::At(int x, int y) const {
    const std::uint8_t* p = &rgb[3u * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x))];
    return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

// Time 0 falls on kLeft and `seconds` on kWidth - kRight; times outside are held at those edges.
// `seconds` must be above zero, which LayoutOf ensures.
int Layout::X(double t) const {
    const int span = kWidth - kLeft - kRight;
    return kLeft + static_cast<int>(std::lround(std::clamp(t / seconds, 0.0, 1.0) * span));
}

Layout LayoutOf(const Audit& audit) {
    Layout layout;
    // An empty trace ends at 0, so the scale spans at least one second to keep X from dividing by
    // zero.
    layout.seconds = std::max(audit.endTime, 1.0);
    return layout;
}

Image Draw(const Audit& audit) {
    const Layout layout = LayoutOf(audit);
    // The top of the row after the last one, which is where the axis labels begin.
    const int axis = Layout::RowTop(Layout::Rows);
    Canvas canvas(Layout::kWidth, axis + 40);
    canvas.Text(Layout::kLeft, 14,
                fmt::format("Ad audit: {} races, {} interstitials, {} videos, {} breaches", audit.races.size(),
                            audit.interstitials.size(), audit.videos.size(), audit.breaches.size()),
                kInk);

    const double step = TickStep(layout.seconds);
    // Multiplying by i avoids a growing rounding error, and the small allowance keeps a tick that
    // falls exactly on the end.
    for (int i = 0; i * step <= layout.seconds + 1e-9; ++i) {
        const int x = layout.X(i * step);
        canvas.Fill(x, Layout::kTop - 4, x + 1, axis, kGrid);
        canvas.Text(x - 6, axis + 6, fmt::format("{:g}", i * step), kInk);
    }
    canvas.Text(Layout::kWidth - Layout::kRight - 10, axis + 22, "s", kInk);
    // Looked up by row number, so the order must follow Layout's rows.
    const std::array<const char*, Layout::Rows> names{"races", "interstitials", "videos", "breaches"};
    for (int row = 0; row < Layout::Rows; ++row) {
        const int top = Layout::RowTop(row);
        canvas.Fill(Layout::kLeft, top, Layout::kWidth - Layout::kRight, top + Layout::kRow, kRowBack);
        canvas.Text(12, top + Layout::kRow / 2 - 7, names[static_cast<std::size_t>(row)], kInk);
    }

    for (const Race& race : audit.races) {
        const int top = Layout::RowTop(Layout::Races);
        const int x0 = layout.X(race.start);
        // A race without an end is drawn up to the end of the trace, and a very short one still
        // gets one pixel.
        canvas.Fill(x0, top + 6, std::max(x0 + 1, layout.X(race.end.value_or(audit.endTime))), top + Layout::kRow - 6, kRaceColour);
    }
    for (const Shown& shown : audit.interstitials) Mark(canvas, layout, Layout::Interstitials, shown.t, shown.closed, kInterstitialColour);
    for (const Shown& shown : audit.videos) {
        Mark(canvas, layout, Layout::Videos, shown.t, shown.closed, shown.rewarded ? kWatchedColour : kUnwatchedColour);
    }
    for (const Breach& breach : audit.breaches) Mark(canvas, layout, Layout::Breaches, breach.t, std::nullopt, kBreachColour);
    return canvas.Take();
}

bool WritePng(const Image& image, const std::filesystem::path& file, std::string& problem) {
    // The last argument is the length of a row in bytes, matching the unpadded rows; a return of 0
    // means the file could not be written.
    if (stbi_write_png(file.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3) == 0) {
        problem = fmt::format("cannot write {}", file.string());
        return false;
    }
    return true;
}

}  // namespace adaudit
