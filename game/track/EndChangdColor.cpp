#include "game/track/EndChangdColor.h"

#include <algorithm>
#include <array>

namespace game {
namespace {

// The two other channels, in the order they are asked to take over.
std::array<ChangeColorState, 2> Successors(ChangeColorState c) {
    switch (c) {
        case ChangeColorState::B: return {ChangeColorState::G, ChangeColorState::R};
        case ChangeColorState::G: return {ChangeColorState::R, ChangeColorState::B};
        case ChangeColorState::R: break;
    }
    return {ChangeColorState::G, ChangeColorState::B};
}

std::uint8_t Channel(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

Color32 EndChangdColor::GetColor() {
    const int value = initColor[colorS];
    if (!onAdd) {
        if (value - addNumColor >= 1) {
            initColor[colorS] = Channel(value - addNumColor);
        } else {
            // Bottomed out: what is left of the step goes to the channel already at 0,
            // which starts rising; this keeps the walk moving by one full step.
            const int overshoot = addNumColor - value;
            initColor[colorS] = 0;
            onAdd = true;
            for (ChangeColorState next : Successors(colorS)) {
                if (initColor[next] == 0) {
                    colorS = next;
                    initColor[next] = Channel(overshoot);
                    break;
                }
            }
        }
    } else {
        if (value + addNumColor < 255) {
            initColor[colorS] = Channel(value + addNumColor);
        } else {
            // Topped out: the channel already at 255 starts falling by the rest of the step.
            const int excess = value + addNumColor - 255;
            initColor[colorS] = 255;
            onAdd = false;
            for (ChangeColorState next : Successors(colorS)) {
                if (initColor[next] == 255) {
                    colorS = next;
                    initColor[next] = Channel(255 - excess);
                    break;
                }
            }
        }
    }
    initColor.a = 255;
    return initColor;
}

}  // namespace game
