/*
 * Turns moments of play, deep links and ad reports into named analytics events. The event methods
 * fill a JSON object and pass it with a name to Send, the single point here that reaches ThirdSDK.
 * The object keeps insertion order, so the order of the assignments is the order of the payload.
 * No event data is kept between calls, so they can come in any sequence. Ad reports take a longer
 * path: loose arguments become an AdReport, AdParams leaves out what was not given, and the result
 * is sent and then logged.
 */
#include "game/services/GameAnalytics.h"

#include "engine/core/Log.h"
#include "game/services/ThirdSDK.h"

namespace game {
namespace {

using Params = GameAnalytics::Params;

// Widens to the 64-bit type that game_time already has, so the integer parameters passed through
// here share one type.
std::int64_t Whole(int value) { return value; }

}  // namespace

// Created on the first call; the language runs this initialization once even when several threads
// arrive together.
GameAnalytics& GameAnalytics::inst() {
    // No state: one instance is all there is to make.
    static GameAnalytics instance;
    return instance;
}

// Events without parameters still bring an empty object, not null, so the SDK layer gets an object
// from each method here.
void GameAnalytics::Send(std::string_view name, const Params& params) {
    ThirdSDK::inst().SendAnalyticsEvent(name, params);
}

void GameAnalytics::SendGameStartEvent(int level, int Highspeed, int Acceleration, int start_power) {
    Params p = Params::object();
    // Fixed at 1; the level played goes into game_stage. Level 7 is sent as game_level 1,
    // game_stage 7.
    p["game_level"] = std::int64_t{1};
    p["game_stage"] = Whole(level);
    p["Highspeed"] = Whole(Highspeed);
    p["Acceleration"] = Whole(Acceleration);
    p["start_power"] = Whole(start_power);
    Send("game_start", p);
}

void GameAnalytics::SendGameEndEvent(int level, int Highspeed, int Acceleration, std::int64_t gameTime, int rank,
                                     int coin, int Multiple, int intIsVideo) {
    Params p = Params::object();
    // Same split as in game_start, so both events of a race carry the same level keys.
    p["game_level"] = std::int64_t{1};
    p["game_stage"] = Whole(level);
    p["Highspeed"] = Whole(Highspeed);
    p["Acceleration"] = Whole(Acceleration);
    p["game_time"] = gameTime;
    p["Rank"] = Whole(rank);
    p["coin"] = Whole(coin);
    p["Multiple"] = Whole(Multiple);
    p["IsVideo"] = Whole(intIsVideo);
    Send("game_end", p);
}

void GameAnalytics::SendObtainGoldEvent(ObtainType obtainType, int goldNum, int rewardScale) {
    Params p = Params::object();
    // The enum is sent as its number, so renumbering ObtainType changes the meaning of the
    // reported data.
    p["obtain_type"] = Whole(static_cast<int>(obtainType));
    p["gold_num"] = Whole(goldNum);
    p["reward_scale"] = Whole(rewardScale);
    Send("obtain_gold", p);
}

void GameAnalytics::SendUseGoldEvent(UseGoldType useType, int goldNum) {
    Params p = Params::object();
    p["use_type"] = Whole(static_cast<int>(useType));
    p["gold_num"] = Whole(goldNum);
    Send("use_gold", p);
}

void GameAnalytics::SendLoginEvent() { Send("login", Params::object()); }

void GameAnalytics::CollectUIEvent(std::string_view type) {
    Params p = Params::object();
    // The JSON value makes its own string from the view, so the payload does not depend on the
    // caller's buffer.
    p["type"] = type;
    Send("UI_SHOW", p);
    engine::Log::Infof("CollectUIEvent with type: [{}]", type);
}

void GameAnalytics::CollectRateEvent(std::string_view open, int star, int gameName) {
    Params p = Params::object();
    p["open"] = open;
    p["star"] = Whole(star);
    p["game_name"] = Whole(gameName);
    Send("RATE", p);
    engine::Log::Infof("CollectRateEvent with type:{}, star:{}, game:{}", open, star, gameName);
}

// Both upgrade events put the new level under level_up; only the event name tells them apart.
void GameAnalytics::SendHighspeedUp(int level) {
    Params p = Params::object();
    p["level_up"] = Whole(level);
    Send("Highspeed", p);
}

void GameAnalytics::SendAcceleration(int level) {
    Params p = Params::object();
    p["level_up"] = Whole(level);
    Send("Acceleration", p);
}

void GameAnalytics::SendSkinGet() { Send("GetSkin", Params::object()); }

// Reported as "Lotto", a name that cannot be found by searching for the method's.
void GameAnalytics::WatchVideoGetKey() { Send("Lotto", Params::object()); }

void GameAnalytics::WatchVideoLevelNext(int level) {
    Params p = Params::object();
    p["level"] = Whole(level);
    Send("Skip_level", p);
}

void GameAnalytics::SendFacebookDeepLinkUrl(std::string_view url) {
    Params p = Params::object();
    p["source"] = url;
    Send("from_ad", p);
}

void GameAnalytics::SendTenjinDeepLinkUrl(std::string_view adNetwork, std::string_view campaignName,
                                          std::string_view utmSrc) {
    Params p = Params::object();
    p["ad_network"] = adNetwork;
    p["campaign_name"] = campaignName;
    p["utm_src"] = utmSrc;
    Send("from_tenjin", p);
}

void GameAnalytics::SendTenjinInitEvent(std::string_view utmSrc) {
    Params p = Params::object();
    p["utm_src"] = utmSrc;
    Send("from_tenjin_init", p);
}

// Source and unit are sent even when empty; the other fields are sent only when they differ from
// their AdReport defaults, so a changed default must be changed here too.
Params GameAnalytics::AdParams(const AdReport& r) {
    Params p = Params::object();
    p["source"] = r.source;
    p["unit"] = r.unit;
    if (!r.reason.empty()) p["reason"] = r.reason;
    // The exact comparison works because -1.0 is the untouched default and has an exact binary
    // form. A load time of 0.0 is still sent.
    if (r.loadSec != -1.0) p["load_sec"] = r.loadSec;
    if (r.game != -1) p["game_name"] = r.game;
    // For the two counters zero means not given, so a real count of zero is left out as well.
    if (r.fcnt != 0) p["fcnt"] = r.fcnt;
    if (r.ftotal != 0) p["ftotal"] = r.ftotal;
    if (!r.scene.empty()) p["scene"] = r.scene;
    if (!r.group.empty()) p["group"] = r.group;
    if (r.adType != -1) p["adType"] = r.adType;
    // paidValue has no mark of its own for "not given" and follows paidType: type 2 with value 0.0
    // sends both, type 0 with value 0.5 sends neither.
    if (r.paidType != 0) {
        p["paidType"] = r.paidType;
        p["paidValue"] = r.paidValue;
    }
    return p;
}

void GameAnalytics::CollectAdData(const AdReport& r) {
    // The log line below prints the raw fields, defaults included, so an absent load time shows
    // there as -1 while the event lacks the key.
    Send(r.strEvent, AdParams(r));
    engine::Log::Infof(
        "CollectAdInfo e : [{}] source : [{}] unit : [{}] r : [{}] loadSec : [{}] game : [{}] fcnt : [{}] ftotal : "
        "[{}] scene : [{}] group : [{}]",
        r.strEvent, r.source, r.unit, r.reason, r.loadSec, r.game, r.fcnt, r.ftotal, r.scene, r.group);
}

void GameAnalytics::CollectAdData(std::string_view strEvent, std::string_view source, std::string_view unit,
                                  std::string_view reason, double loadSec, std::int64_t game, std::int64_t fcnt,
                                  std::int64_t ftotal, std::string_view scene, std::string_view group,
                                  std::int32_t adType, std::int32_t paidType, double paidValue) {
    // The views are copied into strings the report owns. Designated initializers must follow the
    // declaration order of AdReport, so moving a member there means moving it here.
    CollectAdData(AdReport{.strEvent = std::string(strEvent),
                           .source = std::string(source),
                           .unit = std::string(unit),
                           .reason = std::string(reason),
                           .loadSec = loadSec,
                           .game = game,
                           .fcnt = fcnt,
                           .ftotal = ftotal,
                           .scene = std::string(scene),
                           .group = std::string(group),
                           .adType = adType,
                           .paidType = paidType,
                           .paidValue = paidValue});
}

}  // namespace game
