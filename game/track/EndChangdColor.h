#pragma once
// EndChangdColor: the running rainbow of the finish floors. Each GetColor() moves one
// channel of an 8-bit colour by a fixed step, handing over to the next channel at 0 or
// 255, so the colour walks around the hue circle (one channel at 255, one at 0) and never
// leaves it. The race controller makes one when it builds the finish area and tints the
// floor pieces of all ten slots with consecutive values.
#include <cstdint>

#include <glm/vec4.hpp>

namespace game {

// The channel that moves next.
enum class ChangeColorState { R = 0, G = 1, B = 2 };

// An 8-bit RGBA colour (0-255 per channel).
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    std::uint8_t& operator[](ChangeColorState c) { return c == ChangeColorState::R ? r : c == ChangeColorState::G ? g : b; }
    std::uint8_t operator[](ChangeColorState c) const {
        return c == ChangeColorState::R ? r : c == ChangeColorState::G ? g : b;
    }
    // The same colour as 0-1 floats, as materials and property blocks take it.
    glm::vec4 ToVec4() const { return glm::vec4(r, g, b, a) / 255.0f; }

    friend bool operator==(const Color32&, const Color32&) = default;
};

class EndChangdColor {
public:
    ChangeColorState colorS = ChangeColorState::G;  // the channel that moves next
    bool onAdd = false;                             // that channel rises (true) or falls
    Color32 initColor{0, 215, 255, 255};            // the current colour
    int addNumColor = 25;                           // channel step per call (0-255 scale)

    // Advances the walk one step; returns the new colour (also kept in initColor).
    Color32 GetColor();
};

}  // namespace game
