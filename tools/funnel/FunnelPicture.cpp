/*
 * Draws the funnel's totals as a bar chart, one horizontal bar per step, and saves it as a PNG.
 * Draw lays out the bars and labels on a Canvas, which paints everything, letters included, as
 * filled rectangles in a packed RGB buffer. The finished Image is then moved out, and WritePng
 * hands its bytes to stb_image_write.
 */
#include "tools/funnel/FunnelPicture.h"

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

namespace funnel {
namespace {

// The longest bar gets what the margins leave: 900 - 200 - 120 = 580 pixels.
constexpr int kWidth = 900;
constexpr int kLeft = 200;   // room for the step names
constexpr int kRight = 120;  // room for the counts
constexpr int kTop = 60;
constexpr int kBar = 40;
constexpr int kGap = 16;
constexpr int kTextScale = 2;
constexpr std::uint32_t kBackground = 0xFFFFFF;
constexpr std::uint32_t kInk = 0x202020;
// Colours are 0xRRGGBB, one per step by position, so a sixth step in Draw needs a sixth colour
// here.
constexpr std::array<std::uint32_t, 5> kColours{0x0072B2, 0x009E73, 0xE69F00, 0xCC79A7, 0xD55E00};

class Canvas {
public:
    Canvas(int width, int height)
        : image_{width, height, std::vector<std::uint8_t>(3u * static_cast<std::size_t>(width) * static_cast<std::size_t>(height))} {
        // The buffer starts as zeros, which is black, so the background has to be painted first.
        Fill(0, 0, width, height, kBackground);
    }

    // The right and bottom edges are not included. Clamping keeps every write inside the buffer: a
    // rectangle partly outside is cut, and one wholly outside or with its corners swapped paints
    // nothing.
    void Fill(int x0, int y0, int x1, int y1, std::uint32_t colour) {
        x0 = std::clamp(x0, 0, image_.width);
        x1 = std::clamp(x1, 0, image_.width);
        y0 = std::clamp(y0, 0, image_.height);
        y1 = std::clamp(y1, 0, image_.height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = &image_.rgb[3u * (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x))];
                p[0] = static_cast<std::uint8_t>(colour >> 16);
                p[1] = static_cast<std::uint8_t>(colour >> 8);
                p[2] = static_cast<std::uint8_t>(colour);
            }
        }
    }

    // Text with its top-left corner at (x, y).
    void Text(int x, int y, const std::string& text, std::uint32_t colour) {
        // The font function takes a pointer to non-const characters, hence the copy.
        std::string copy = text;
        // Each quad takes 4 vertices of 16 bytes, so there is room for 937 quads; the font stops
        // when the buffer is full, and longer text is cut off.
        std::array<char, 60000> buffer{};
        const int quads = stb_easy_font_print(0.0f, 0.0f, copy.data(), nullptr, buffer.data(), buffer.size());
        // Must match the layout the font writes: three floats and four colour bytes. Those colour
        // bytes are ignored in favour of `colour`.
        struct Vertex {
            float x, y, z;
            unsigned char rgba[4];
        };
        const auto* vertices = reinterpret_cast<const Vertex*>(buffer.data());
        for (int q = 0; q < quads; ++q) {
            // Vertices 0 and 2 are opposite corners of a quad, which is enough to fill it as an
            // upright rectangle.
            const Vertex& a = vertices[4 * q];
            const Vertex& c = vertices[4 * q + 2];
            Fill(x + static_cast<int>(std::lround(a.x * kTextScale)), y + static_cast<int>(std::lround(a.y * kTextScale)),
                 x + static_cast<int>(std::lround(c.x * kTextScale)), y + static_cast<int>(std::lround(c.y * kTextScale)),
                 colour);
        }
    }

    // Moves the pixels out, so the canvas must not be drawn on afterwards.
    Image Take() { return std::move(image_); }

private:
    Image image_;
};

}  // namespace

// Packs the pixel back into the 0xRRGGBB form that Fill takes. There is no range check: x and y
// must lie inside the image.
std::uint32_t Image::At(int x, int y) const {
    const std::uint8_t* p = &rgb[3u * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x))];
    return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

Image Draw(const Funnel& funnel) {
    const Counts& t = funnel.total;
    const std::array<std::pair<const char*, std::int64_t>, 5> steps{{{"starts", t.starts},
                                                                     {"ends", t.ends},
                                                                     {"rewards", t.rewards},
                                                                     {"videos watched", t.videos},
                                                                     {"interstitials", t.interstitials}}};
    // Five steps give 60 + 5 x (40 + 16) + 16 = 356 pixels.
    const int height = kTop + static_cast<int>(steps.size()) * (kBar + kGap) + kGap;
    Canvas canvas(kWidth, height);
    canvas.Text(kLeft, 18, fmt::format("Play funnel: {} sessions, {} events", funnel.sessions, funnel.events), kInk);
    // Starts at 1 so that an empty funnel draws bars of length zero instead of dividing by zero.
    std::int64_t longest = 1;
    for (const auto& step : steps) longest = std::max(longest, step.second);
    const int span = kWidth - kLeft - kRight;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const int y = kTop + static_cast<int>(i) * (kBar + kGap);
        // Scaled to the longest bar: with a longest count of 200, a count of 50 gives 50 / 200 x
        // 580 = 145 pixels.
        const auto length = static_cast<int>(std::lround(static_cast<double>(steps[i].second) / static_cast<double>(longest) * span));
        canvas.Text(16, y + kBar / 2 - 7, steps[i].first, kInk);
        canvas.Fill(kLeft, y, kLeft + length, y + kBar, kColours[i]);
        canvas.Text(kLeft + length + 10, y + kBar / 2 - 7, std::to_string(steps[i].second), kInk);
    }
    return canvas.Take();
}

bool WritePng(const Image& image, const std::filesystem::path& file, std::string& problem) {
    // Rows are packed without padding, so the stride is width x 3 bytes. The function returns 0 on
    // failure; `problem` is set only then.
    if (stbi_write_png(file.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3) == 0) {
        problem = fmt::format("cannot write {}", file.string());
        return false;
    }
    return true;
}

}  // namespace funnel
