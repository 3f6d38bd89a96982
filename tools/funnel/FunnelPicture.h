#pragma once
// The funnel as a picture: one horizontal bar per step (starts, ends, rewards, videos
// watched, interstitials) over all levels, its length against the starts, with its count,
// written as a PNG. Text comes from a built-in bitmap font.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/funnel/Funnel.h"

namespace funnel {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // row-major from the top-left

    std::uint32_t At(int x, int y) const;  // 0xRRGGBB
};

Image Draw(const Funnel& funnel);

// False, with the file named in `problem`, when the PNG cannot be written.
bool WritePng(const Image& image, const std::filesystem::path& file, std::string& problem);

}  // namespace funnel
