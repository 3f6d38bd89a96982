/*
 * Converts the daily record to JSON text and back. Both directions spell out the member names, so
 * a new field has to be added to each under the same name. Parsing goes through the two Read
 * overloads, chained so that the first member of a wrong type stops the chain and leaves its name
 * in the problem text.
 */
#include "game/framework/DailyData.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace game {
namespace {

// Reads member `name` into `out` when present; false (with `problem`) on a wrong type.
bool Read(const nlohmann::json& json, const char* name, int& out, std::string& problem) {
    auto it = json.find(name);
    if (it == json.end()) return true;
    // The parser keeps non-negative integers as unsigned, so they are compared as such first;
    // 3000000000 is above INT32_MAX and fails. Negative numbers such as -5 take the signed branch,
    // and 1.0 fails both because it is a floating-point value.
    const bool fits = it->is_number_unsigned() ? it->get<std::uint64_t>() <= INT32_MAX
                      : it->is_number_integer() && it->get<std::int64_t>() >= INT32_MIN && it->get<std::int64_t>() <= INT32_MAX;
    if (!fits) {
        problem = std::string("member \"") + name + "\" is not a 32-bit integer";
        return false;
    }
    out = it->get<int>();
    return true;
}

bool Read(const nlohmann::json& json, const char* name, bool& out, std::string& problem) {
    auto it = json.find(name);
    if (it == json.end()) return true;
    // Numbers are not converted: a stored 0 or 1 counts as a wrong type here.
    if (!it->is_boolean()) {
        problem = std::string("member \"") + name + "\" is not a boolean";
        return false;
    }
    out = it->get<bool>();
    return true;
}

}  // namespace

std::string DailyDataToJson(const DailyData& d) {
    // The ordered variant keeps insertion order; the plain json type would sort the members by
    // name.
    nlohmann::ordered_json json;
    json["dayOfYear"] = d.dayOfYear;
    json["dailyVideo"] = d.dailyVideo;
    json["consecutiveDay"] = d.consecutiveDay;
    json["totalDay"] = d.totalDay;
    json["isShowedScoreAuto"] = d.isShowedScoreAuto;
    json["inGameWatchVideoCnt"] = d.inGameWatchVideoCnt;
    json["adNativeInterstitialTrapCnt"] = d.adNativeInterstitialTrapCnt;
    json["fbNativeAdTrapCnt"] = d.fbNativeAdTrapCnt;
    json["rouletteCoinNotWatchAd"] = d.rouletteCoinNotWatchAd;
    return json.dump();
}

std::optional<DailyData> DailyDataFromJson(const std::string& text, std::string& problem) {
    // With exceptions off, malformed or empty text comes back as a discarded value, tested next.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        problem = "not valid JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    DailyData d;
    // Values read before a failure sit only in the local record, so the caller never receives a
    // half-filled one.
    if (Read(json, "dayOfYear", d.dayOfYear, problem) && Read(json, "dailyVideo", d.dailyVideo, problem) &&
        Read(json, "consecutiveDay", d.consecutiveDay, problem) && Read(json, "totalDay", d.totalDay, problem) &&
        Read(json, "isShowedScoreAuto", d.isShowedScoreAuto, problem) &&
        Read(json, "inGameWatchVideoCnt", d.inGameWatchVideoCnt, problem) &&
        Read(json, "adNativeInterstitialTrapCnt", d.adNativeInterstitialTrapCnt, problem) &&
        Read(json, "fbNativeAdTrapCnt", d.fbNativeAdTrapCnt, problem) &&
        Read(json, "rouletteCoinNotWatchAd", d.rouletteCoinNotWatchAd, problem)) {
        return d;
    }
    return std::nullopt;
}

}  // namespace game
