#pragma once
// Easing curves for tweens: map progress t in [0, 1] to eased progress (0 -> 0, 1 -> 1;
// the Back curves overshoot by the classic 1.70158).
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
};

// Overshoot of the Back curves.
inline constexpr float kBackOvershoot = 1.70158f;

// Eased progress for `t` (clamped to [0, 1]).
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);

}  // namespace engine
