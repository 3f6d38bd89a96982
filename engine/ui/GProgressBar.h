#pragma once
// GProgressBar: a value between 0 and max shown by the child "bar": an image or loader
// with a fill method gets its fill amount set, anything else its width (a share of the
// width it was designed with). The child "title", if any, shows "value/max".
#include "engine/ui/GComponent.h"

namespace engine::ui {

class GProgressBar : public GComponent {
public:
    float value() const { return value_; }
    void SetValue(float v);
    float max() const { return max_; }
    void SetMax(float m);
    // Call once the children exist (the factory does): remembers the bar's full width.
    void CaptureBar();

private:
    void Update();
    float value_ = 0, max_ = 100;
    float barFullWidth_ = -1;
};

}  // namespace engine::ui
