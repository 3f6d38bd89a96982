#pragma once
// GlobalData: the fixed numbers the game starts with: frame rate, anti-aliasing, the UI's
// design size and the client version.
#include <array>
#include <string_view>

namespace game::GlobalData {

inline constexpr int FRAME_RATE = 45;
inline constexpr int ANTI_ALIASING = 0;
inline constexpr int GUI_WIDTH = 640;    // the UI is designed at 640 x 1136
inline constexpr int GUI_HEIGHT = 1136;
inline constexpr std::string_view CLIENT_VERSION = "1.0.0";
// Share of the screen's width and height the scene is drawn at.
inline constexpr float RESOLUTION_SCALE = 0.7f;
// Coins of the seven days of the daily reward cycle.
inline constexpr std::array<int, 7> DAY_REWARD = {50, 50, 50, 50, 80, 80, 100};

}  // namespace game::GlobalData
