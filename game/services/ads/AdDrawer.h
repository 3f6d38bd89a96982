#pragma once
// AdDrawer: what puts the local ad service's ads on screen. The service calls it when an ad
// goes up and when it goes away, and when a banner placement fills or is lost; the drawer
// answers with what the player does through AdPlayerActions. A platform's SDK draws its own
// ads and needs none; without a drawer the local service closes each ad by itself.
// Main thread only.
#include <string_view>

#include "game/services/ads/AdCfg.h"

namespace game {

// The ad the service is showing.
struct AdOnScreen {
    std::string_view unit;     // the unit's code in the configuration
    std::string_view network;  // "admob", "unity"...
    AD_TYPE kind = AD_TYPE::interstitial;
    double seconds = 5.0;      // the ad's length
};

// What the player can do with the ad on screen.
class AdPlayerActions {
public:
    virtual ~AdPlayerActions() = default;
    // The player closed the ad; `watchedToEnd` says a rewarded video ran its whole length.
    virtual void Close(bool watchedToEnd) = 0;
    // The player tapped the ad.
    virtual void Click() = 0;
};

class AdDrawer {
public:
    virtual ~AdDrawer() = default;
    // An ad goes up; `actions` stays valid until HideAd.
    virtual void ShowAd(const AdOnScreen& ad, AdPlayerActions& actions) = 0;
    // The ad is gone (closed, or the service stops); nothing when none is up.
    virtual void HideAd() = 0;
    // A banner placement has filled: the strip shows while it is loaded.
    virtual void ShowBanner(std::string_view unit) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace game
