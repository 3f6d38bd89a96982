/*
 * Turns the value and maximum into a share from 0 to 1 and shows it on the children, which
 * Update() looks up by name on each change, so a missing child is skipped.
 */
#include "engine/ui/GProgressBar.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/ui/GImage.h"
#include "engine/ui/GLoader.h"

namespace engine::ui {

void GProgressBar::SetValue(float v) {
    value_ = v;
    Update();
}
void GProgressBar::SetMax(float m) {
    max_ = m;
    Update();
}

void GProgressBar::CaptureBar() {
    // Has to read the width before Update() scales it; called later, it would record a shrunken
    // bar as full.
    if (GObject* bar = GetChild("bar")) barFullWidth_ = bar->width();
    Update();
}

void GProgressBar::Update() {
    // A max of 0 or less gives an empty bar instead of a division by zero. A value of 150 with max
    // 100 clamps to 1, while the title still reads 150/100.
    const float share = max_ > 0 ? std::clamp(value_ / max_, 0.f, 1.f) : 0.f;
    if (GObject* bar = GetChild("bar")) {
        GImage* image = bar->asImage();
        GLoader* loader = bar->asLoader();
        if (image && image->fillMethod() != FillMethod::None) image->SetFillAmount(share);
        else if (loader && loader->fillMethod != FillMethod::None) loader->SetFillAmount(share);
        else if (barFullWidth_ >= 0) bar->SetWidth(std::round(barFullWidth_ * share));
    }
    if (GObject* title = GetChild("title"))
        title->SetText(fmt::format("{}/{}", std::lround(value_), std::lround(max_)));
}

}  // namespace engine::ui
