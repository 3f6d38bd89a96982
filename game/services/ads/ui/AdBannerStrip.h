#pragma once
// AdBannerStrip: the banner at the bottom of the screen while a banner placement is loaded
// (the Common package's FakeBannerFrame on the UI root, named kName). Full-screen windows end
// above it while it is up (WindowExtend::SetBottomBand), so it covers none of their buttons.
#include <string_view>

#include "engine/ui/GObject.h"

namespace game {

class AdBannerStrip {
public:
    static constexpr std::string_view kName = "FakeBannerFrame";
    static constexpr int kSortingOrder = 1000;  // above the windows, below the ad card

    AdBannerStrip() = default;
    ~AdBannerStrip();
    AdBannerStrip(const AdBannerStrip&) = delete;
    AdBannerStrip& operator=(const AdBannerStrip&) = delete;

    void Show();  // nothing when it is up already
    void Hide();
    bool shown() const { return static_cast<bool>(strip_); }
    engine::ui::GObject* view() const { return strip_.get(); }

private:
    engine::ui::UIRef<engine::ui::GObject> strip_;
};

}  // namespace game
