/*
 * Plugs two analytics callbacks into the SDK start-up: one forwards a deep link, the other reports
 * attribution data from an event together with the stored referrer.
 */
#include "game/services/AnalyticsStartup.h"

#include <string>

#include "game/services/GameAnalytics.h"
#include "game/services/ThirdInit.h"

namespace game {
namespace {

// A missing key reads as empty text, so callers need no separate check.
std::string Value(const SdkEvent& event, const std::string& key) {
    const auto it = event.data.find(key);
    return it == event.data.end() ? std::string() : it->second;
}

}  // namespace

void InstallAnalyticsSeams(ThirdInitSeams& seams) {
    seams.forwardDeepLink = [](const std::string& link) { GameAnalytics::inst().SendFacebookDeepLinkUrl(link); };
    seams.attribution = [](const SdkEvent& event) {
        const std::string adNetwork = Value(event, "ad_network");
        const std::string campaignName = Value(event, "campaign_name");
        const std::string& utmSrc = ThirdInit::inst().referrer();
        // One of the two values is enough; the init event below goes out either way.
        if (!adNetwork.empty() || !campaignName.empty()) {
            GameAnalytics::inst().SendTenjinDeepLinkUrl(adNetwork, campaignName, utmSrc);
        }
        GameAnalytics::inst().SendTenjinInitEvent(utmSrc);
    };
}

}  // namespace game
