#pragma once
// The audit as a timeline picture: the run's time left to right, one row each for races
// (bars from start signal to end), interstitials and videos (marks at their show, a thin
// line while they are up; videos watched to the end in green, others grey) and breaches
// (red marks), written as a PNG. Text comes from a built-in bitmap font.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/adaudit/AdAudit.h"

namespace adaudit {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // row-major from the top-left

    std::uint32_t At(int x, int y) const;  // 0xRRGGBB
};

// Where things are drawn, so a test can look at them.
struct Layout {
    static constexpr int kWidth = 1200;
    static constexpr int kLeft = 130;  // room for the row names
    static constexpr int kRight = 30;
    static constexpr int kTop = 50;
    static constexpr int kRow = 36;
    static constexpr int kGap = 14;
    enum RowIndex { Races, Interstitials, Videos, Breaches, Rows };

    double seconds = 1.0;  // the time the width stands for
    int X(double t) const;
    static int RowTop(int row) { return kTop + row * (kRow + kGap); }
};

inline constexpr std::uint32_t kRaceColour = 0x0072B2;
inline constexpr std::uint32_t kInterstitialColour = 0xE69F00;
inline constexpr std::uint32_t kWatchedColour = 0x009E73;
inline constexpr std::uint32_t kUnwatchedColour = 0x999999;
inline constexpr std::uint32_t kBreachColour = 0xD62728;

Layout LayoutOf(const Audit& audit);
Image Draw(const Audit& audit);

// False, with the file named in `problem`, when the PNG cannot be written.
bool WritePng(const Image& image, const std::filesystem::path& file, std::string& problem);

}  // namespace adaudit
