#pragma once
// AdScreen: how the local ad service's ads look on this game's screen: the ad card for an ad
// on show and the banner strip for a loaded banner (the service's AdDrawer). Session sets it
// on ADTrader in every run, in the window and headless alike.
#include "game/services/ads/AdDrawer.h"
#include "game/services/ads/ui/AdBannerStrip.h"
#include "game/services/ads/ui/AdCard.h"

namespace game {

class AdScreen : public AdDrawer {
public:
    void ShowAd(const AdOnScreen& ad, AdPlayerActions& actions) override { card_.Show(ad, actions); }
    void HideAd() override { card_.Hide(); }
    void ShowBanner(std::string_view) override { banner_.Show(); }
    void HideBanner() override { banner_.Hide(); }

    const AdCard& card() const { return card_; }
    const AdBannerStrip& banner() const { return banner_; }

private:
    AdCard card_;
    AdBannerStrip banner_;
};

}  // namespace game
