/*
 * Draws two bar charts, the win rate and the coins earned per race by level band, into an RGB
 * picture in memory and writes such a picture as a PNG. Both charts share one layout: they paint a
 * Canvas from back to front, grid, bars, axes and legend, and hand its picture over at the end.
 * Everything on it, the letters included, is made of filled rectangles. Rows count from the top,
 * so each chart has its own function that turns a value into a height on the picture.
 */
#include "tools/botstats/CampaignPicture.h"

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

namespace botstats {
namespace {

// With the margins below, the plot spans x 90 to 760 and y 60 to 460, so it is 670 by 400 pixels.
constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr int kLeft = 90;     // plot area
constexpr int kRight = 200;   // room for the legend
constexpr int kTop = 60;
constexpr int kBottom = 80;
constexpr int kTextScale = 2;

// Colours are 0xRRGGBB, the order in which Fill splits them into bytes and Picture::At joins them
// again.
constexpr std::uint32_t kBackground = 0xFFFFFF;
constexpr std::uint32_t kInk = 0x202020;
constexpr std::uint32_t kGrid = 0xDDDDDD;
constexpr std::uint32_t kGoodLine = 0x2E8B57;
constexpr std::uint32_t kBadLine = 0xB22222;

// Owns the picture while it is drawn: three bytes per pixel, row after row without padding. Later
// calls paint over earlier ones; there is no blending.
class Canvas {
public:
    Canvas(int width, int height) : picture_{width, height, std::vector<std::uint8_t>(3u * width * height)} {
        Fill(0, 0, width, height, kBackground);
    }

    // Paints x0 up to but not including x1, and likewise for y. Clamping cuts off what lies
    // outside the picture and keeps the write below within the buffer; an empty or reversed
    // rectangle paints nothing.
    void Fill(int x0, int y0, int x1, int y1, std::uint32_t colour) {
        x0 = std::clamp(x0, 0, picture_.width);
        x1 = std::clamp(x1, 0, picture_.width);
        y0 = std::clamp(y0, 0, picture_.height);
        y1 = std::clamp(y1, 0, picture_.height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                // In a picture 960 wide, pixel (2, 1) starts at byte 3 * (960 + 2) = 2886. The
                // cast comes first so that the product is worked out in size_t.
                std::uint8_t* p = &picture_.rgb[3u * (static_cast<std::size_t>(y) * picture_.width + x)];
                p[0] = static_cast<std::uint8_t>(colour >> 16);
                p[1] = static_cast<std::uint8_t>(colour >> 8);
                p[2] = static_cast<std::uint8_t>(colour);
            }
        }
    }

    void DashedLine(int x0, int x1, int y, std::uint32_t colour) {
        // Dashes of 7 pixels with gaps of 5, two pixels thick around y. The last dash is cut at
        // x1: a line from 784 to 810 has dashes at 784-791, 796-803 and 808-810.
        for (int x = x0; x < x1; x += 12) Fill(x, y - 1, std::min(x + 7, x1), y + 1, colour);
    }

    // Text with its top-left corner at (x, y), in pixels of the picture.
    void Text(int x, int y, const std::string& text, std::uint32_t colour) {
        // The font library takes a pointer to writable characters, hence the copy.
        std::string copy = text;
        // A vertex takes 16 bytes and a quad four of them, so the buffer has room for 937 quads.
        std::array<char, 60000> buffer{};
        const int quads = stb_easy_font_print(0.0f, 0.0f, copy.data(), nullptr, buffer.data(), buffer.size());
        // Has to match the vertex layout the font library writes, three floats and four colour
        // bytes, because the buffer is read through it. The colour bytes are not used; Fill gets
        // the caller's colour.
        struct Vertex {
            float x, y, z;
            unsigned char rgba[4];
        };
        const auto* vertices = reinterpret_cast<const Vertex*>(buffer.data());
        for (int q = 0; q < quads; ++q) {
            // Corners 0 and 2 of a quad are its top left and bottom right. The font's quads are
            // upright rectangles, so these two are enough for a Fill.
            const Vertex& a = vertices[4 * q];
            const Vertex& c = vertices[4 * q + 2];
            Fill(x + static_cast<int>(std::lround(a.x * kTextScale)), y + static_cast<int>(std::lround(a.y * kTextScale)),
                 x + static_cast<int>(std::lround(c.x * kTextScale)), y + static_cast<int>(std::lround(c.y * kTextScale)),
                 colour);
        }
    }

    // Width in picture pixels, already scaled as Text draws it, so callers can right-align or
    // centre with it directly.
    static int TextWidth(const std::string& text) {
        std::string copy = text;
        return stb_easy_font_width(copy.data()) * kTextScale;
    }

    // Moves the pixels out, so this has to be the last call on a canvas.
    Picture Take() { return std::move(picture_); }

private:
    Picture picture_;
};

}  // namespace

// No bounds check: x must be in 0 to width - 1 and y in 0 to height - 1.
std::uint32_t Picture::At(int x, int y) const {
    const std::uint8_t* p = &rgb[3u * (static_cast<std::size_t>(y) * width + x)];
    return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

std::uint32_t PolicyColour(std::size_t index) {
    constexpr std::array<std::uint32_t, 8> kColours{0x999999, 0xE69F00, 0x0072B2, 0xCC79A7,
                                                    0x009E73, 0x56B4E9, 0xD55E00, 0xF0E442};
    // The colours repeat after eight: index 8 looks like index 0. Bars and legend use the same
    // index, which keeps them matched.
    return kColours[index % kColours.size()];
}

// `rates.summaries` needs a row for each policy with an entry for each band, as both indexes are
// used unchecked.
Picture DrawCampaign(const BandRates& rates) {
    Canvas canvas(kWidth, kHeight);
    const int plotRight = kWidth - kRight;
    const int plotBottom = kHeight - kBottom;
    const int plotHeight = plotBottom - kTop;
    // Rate 0 lies on the plot's bottom edge and rate 1 on its top: 0.70 gives 460 - 280 = 180 and
    // 0.40 gives 300.
    auto yOf = [&](double rate) { return plotBottom - static_cast<int>(std::lround(rate * plotHeight)); };

    canvas.Text(kLeft, 18, "Campaign win rate per level band", kInk);
    for (int percent = 0; percent <= 100; percent += 25) {
        const int y = yOf(percent / 100.0);
        canvas.Fill(kLeft, y, plotRight, y + 1, kGrid);
        const std::string label = fmt::format("{} %", percent);
        // Right-aligned, ending 12 pixels left of the plot, and raised by 6 so that the text sits
        // across its grid line.
        canvas.Text(kLeft - 12 - Canvas::TextWidth(label), y - 6, label, kInk);
    }
    // Drawn before the bars, so a bar that reaches above a mark covers it.
    canvas.DashedLine(kLeft, plotRight, yOf(0.70), kGoodLine);
    canvas.DashedLine(kLeft, plotRight, yOf(0.40), kBadLine);

    const std::size_t bands = rates.bands.size();
    const std::size_t policies = rates.policies.size();
    // Both counts are divisors below.
    if (bands > 0 && policies > 0) {
        const int groupWidth = (plotRight - kLeft) / static_cast<int>(bands);
        // Each group keeps 12 pixels free on either side. Ten bands and four policies give groups
        // of 67 pixels and bars of (67 - 24) / 4 = 10, of which 8 are painted and 2 are left as a
        // gap.
        const int barWidth = std::max(2, (groupWidth - 24) / static_cast<int>(policies));
        for (std::size_t b = 0; b < bands; ++b) {
            const int groupLeft = kLeft + static_cast<int>(b) * groupWidth + 12;
            for (std::size_t p = 0; p < policies; ++p) {
                const CampaignSummary& s = rates.summaries[p][b];
                // A policy without races in this band leaves its place empty; the bars after it do
                // not move up.
                if (s.races == 0) continue;
                const int x = groupLeft + static_cast<int>(p) * barWidth;
                canvas.Fill(x, yOf(s.winRate()), x + barWidth - 2, plotBottom, PolicyColour(p));
            }
            const std::string name = rates.bands[b].Name();
            canvas.Text(kLeft + static_cast<int>(b) * groupWidth + (groupWidth - Canvas::TextWidth(name)) / 2,
                        plotBottom + 12, name, kInk);
        }
    }
    // The axes come after the bars, so neither bars nor grid lines show through them.
    canvas.Fill(kLeft, plotBottom, plotRight, plotBottom + 2, kInk);
    canvas.Fill(kLeft - 2, kTop, kLeft, plotBottom + 2, kInk);
    canvas.Text(kLeft + (plotRight - kLeft - Canvas::TextWidth("levels")) / 2, plotBottom + 44, "levels", kInk);

    int legendY = kTop;
    for (std::size_t p = 0; p < policies; ++p) {
        canvas.Fill(plotRight + 24, legendY, plotRight + 44, legendY + 14, PolicyColour(p));
        canvas.Text(plotRight + 54, legendY, rates.policies[p], kInk);
        legendY += 28;
    }
    // Half a row of extra space sets the two marks apart from the policies.
    legendY += 14;
    canvas.DashedLine(plotRight + 24, plotRight + 50, legendY + 7, kGoodLine);
    canvas.Text(plotRight + 54, legendY, "70 %", kInk);
    legendY += 28;
    canvas.DashedLine(plotRight + 24, plotRight + 50, legendY + 7, kBadLine);
    canvas.Text(plotRight + 54, legendY, "40 %", kInk);
    return canvas.Take();
}

Picture DrawEconomy(const std::vector<std::string>& names, const std::vector<LevelBand>& bands,
                    const std::vector<std::vector<EconomySummary>>& table) {
    Canvas canvas(kWidth, kHeight);
    const int plotRight = kWidth - kRight;
    const int plotBottom = kHeight - kBottom;
    const int plotHeight = plotBottom - kTop;
    // The scale follows the highest bar over all rows and bands, so every bar fits into the plot.
    double highest = 0.0;
    for (const auto& row : table) {
        for (const EconomySummary& s : row) highest = std::max(highest, s.perRace(s.earned));
    }
    constexpr int kStep = 50;
    // Rounds up to a full step: 130 coins give a top of 150. With nothing earned the top is still
    // 50, which keeps the division in `yOf` away from zero.
    const int top = std::max(kStep, static_cast<int>(std::ceil(highest / kStep)) * kStep);
    auto yOf = [&](double coins) { return plotBottom - static_cast<int>(std::lround(coins / top * plotHeight)); };

    canvas.Text(kLeft, 18, "Campaign coins earned per race per level band", kInk);
    // Up to eight steps each one gets a line. Above that the spacing is a multiple of 100 that
    // grows with the top: 450 is nine steps, so 100 * ((9 + 7) / 8) = 200, with lines at 0, 200
    // and 400. This keeps the labels from running into each other.
    const int gridStep = top / kStep > 8 ? 2 * kStep * ((top / kStep + 7) / 8) : kStep;
    for (int coins = 0; coins <= top; coins += gridStep) {
        const int y = yOf(coins);
        canvas.Fill(kLeft, y, plotRight, y + 1, kGrid);
        const std::string label = fmt::format("{}", coins);
        canvas.Text(kLeft - 12 - Canvas::TextWidth(label), y - 6, label, kInk);
    }
    // A name without a row, or a row without a name, is left out of both bars and legend.
    const std::size_t count = std::min(names.size(), table.size());
    if (!bands.empty() && count > 0) {
        const int groupWidth = (plotRight - kLeft) / static_cast<int>(bands.size());
        const int barWidth = std::max(2, (groupWidth - 24) / static_cast<int>(count));
        for (std::size_t b = 0; b < bands.size(); ++b) {
            const int groupLeft = kLeft + static_cast<int>(b) * groupWidth + 12;
            for (std::size_t n = 0; n < count; ++n) {
                // A row may be shorter than the list of bands; the length is tested first, so the
                // entry is read only if it exists.
                if (b >= table[n].size() || table[n][b].charged == 0) continue;
                const EconomySummary& s = table[n][b];
                const int x = groupLeft + static_cast<int>(n) * barWidth;
                canvas.Fill(x, yOf(s.perRace(s.earned)), x + barWidth - 2, plotBottom, PolicyColour(n));
            }
            const std::string name = bands[b].Name();
            canvas.Text(kLeft + static_cast<int>(b) * groupWidth + (groupWidth - Canvas::TextWidth(name)) / 2,
                        plotBottom + 12, name, kInk);
        }
    }
    canvas.Fill(kLeft, plotBottom, plotRight, plotBottom + 2, kInk);
    canvas.Fill(kLeft - 2, kTop, kLeft, plotBottom + 2, kInk);
    canvas.Text(kLeft + (plotRight - kLeft - Canvas::TextWidth("levels")) / 2, plotBottom + 44, "levels", kInk);
    int legendY = kTop;
    for (std::size_t n = 0; n < count; ++n) {
        canvas.Fill(plotRight + 24, legendY, plotRight + 44, legendY + 14, PolicyColour(n));
        canvas.Text(plotRight + 54, legendY, names[n], kInk);
        legendY += 28;
    }
    return canvas.Take();
}

bool WritePng(const Picture& picture, const std::filesystem::path& file, std::string& problem) {
    // The writer returns 0 on failure. The last argument is the length of a row in bytes, which
    // fits because rows have no padding. `problem` is set only on failure.
    if (stbi_write_png(file.c_str(), picture.width, picture.height, 3, picture.rgb.data(), picture.width * 3) == 0) {
        problem = fmt::format("cannot write {}", file.string());
        return false;
    }
    return true;
}

}  // namespace botstats
