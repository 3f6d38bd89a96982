#pragma once
// GameAnalytics: the one sender of analytics events. Each operation builds its event's
// parameters in their fixed order and hands name and parameters to the SDK layer, which
// drops names on the remote ignore list and passes the rest to the analytics services.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/services/ObtainType.h"

namespace game {

// What one ad-service report carries to CollectAdData; the defaults are the "not given"
// values, which leave their parameters out of the event.
struct AdReport {
    std::string strEvent{};  // the event name
    std::string source{};
    std::string unit{};
    std::string reason{};
    double loadSec = -1.0;
    std::int64_t game = -1;
    std::int64_t fcnt = 0;
    std::int64_t ftotal = 0;
    std::string scene{};
    std::string group{};
    std::int32_t adType = -1;
    std::int32_t paidType = 0;
    double paidValue = 0.0;
};

// Names of the ad layer's reports, so that the funnel tool can count what was shown.
namespace AdEventName {
inline constexpr std::string_view kLoad = "ad_load";          // a load was requested
inline constexpr std::string_view kLoaded = "ad_loaded";      // a unit filled
inline constexpr std::string_view kLoadFail = "ad_load_fail"; // a unit failed to fill
inline constexpr std::string_view kShow = "ad_show";          // an ad went on screen
inline constexpr std::string_view kClick = "ad_click";
inline constexpr std::string_view kClose = "ad_close";
inline constexpr std::string_view kReward = "ad_reward";      // a rewarded video was watched to the end
}  // namespace AdEventName

class GameAnalytics {
public:
    using Params = nlohmann::ordered_json;

    static GameAnalytics& inst();

    void SendGameStartEvent(int level, int Highspeed, int Acceleration, int start_power);
    void SendGameEndEvent(int level, int Highspeed, int Acceleration, std::int64_t gameTime, int rank, int coin,
                          int Multiple, int intIsVideo);
    void SendObtainGoldEvent(ObtainType obtainType, int goldNum, int rewardScale);
    void SendUseGoldEvent(UseGoldType useType, int goldNum);
    void SendLoginEvent();
    void CollectUIEvent(std::string_view type);
    void CollectRateEvent(std::string_view open, int star, int gameName);
    void SendHighspeedUp(int level);
    void SendAcceleration(int level);
    void SendSkinGet();
    void WatchVideoGetKey();
    void WatchVideoLevelNext(int level);
    void SendFacebookDeepLinkUrl(std::string_view url);
    void SendTenjinDeepLinkUrl(std::string_view adNetwork, std::string_view campaignName, std::string_view utmSrc);
    void SendTenjinInitEvent(std::string_view utmSrc);
    // The store-page event of the rate window: reports nothing in this game.
    void SendScorePageEvent() {}
    void CollectAdData(const AdReport& report);
    void CollectAdData(std::string_view strEvent, std::string_view source, std::string_view unit,
                       std::string_view reason, double loadSec, std::int64_t game, std::int64_t fcnt,
                       std::int64_t ftotal, std::string_view scene, std::string_view group, std::int32_t adType,
                       std::int32_t paidType, double paidValue);

    // The parameters CollectAdData sends for `report`, in order.
    static Params AdParams(const AdReport& report);

private:
    static void Send(std::string_view name, const Params& params);
};

}  // namespace game
