#pragma once
// CameraAutoAdapt: on an orthographic camera, widens the view on narrow screens so that the
// design width (metres) always stays fully visible. Runs once, when the camera starts.
#include "engine/core/Behaviour.h"

namespace game {

class CameraAutoAdapt : public engine::Behaviour {
public:
    float designWidth = 0.0f;   // width that must stay visible (metres)
    float designHeight = 0.0f;  // height the layout was designed for (metres; informative)

    void Start() override;
    // The orthographic half-height that shows `designWidth` on a screen of `aspect`
    // (width / height), starting from `size`: widened only when the design does not fit.
    static float FittedSize(float designWidth, float aspect, float size);
};

}  // namespace game
