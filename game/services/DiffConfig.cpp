/*
 * Turns a JSON record of country lists and settings into flags for one country. Init loads the
 * text, ParseDiffData checks it member by member into a DiffData, and Apply matches each list
 * against the country and stores the results in static members. A problem in the file never stops
 * the start-up: the members concerned keep their defaults and Apply still runs. Only
 * showResetInsert is worked out at each call, because its answer changes with the date.
 */
#include "game/services/DiffConfig.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/Resources.h"
#include "game/framework/CharModel.h"
#include "game/framework/TimeTool.h"
#include "game/services/ThirdSDK.h"

namespace game {
namespace {

using Json = nlohmann::json;

// One member's problem, logged with the file and the member.
void Complain(std::string_view file, std::string_view member, std::string_view problem) {
    // The message promises the default, so a reader that calls this must leave its output
    // untouched.
    engine::Log::Errorf("@DiffConfig {}: member '{}' {}; its default is used", file, member, problem);
}

// An absent or null member is no problem: `out` stays as it is and the result is true. The codes
// are collected in a local list first, so one bad entry rejects the whole member: ["US", 5] leaves
// `out` unchanged instead of holding just "US".
bool ReadList(const Json& doc, std::string_view file, const char* member, std::vector<std::string>& out) {
    const auto it = doc.find(member);
    if (it == doc.end() || it->is_null()) return true;
    if (!it->is_array()) {
        Complain(file, member, "is not a list of country codes");
        return false;
    }
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& code = (*it)[i];
        if (!code.is_string()) {
            Complain(file, member, fmt::format("has entry {} that is not a text", i));
            return false;
        }
        codes.push_back(code.get<std::string>());
    }
    out = std::move(codes);
    return true;
}

bool ReadBool(const Json& doc, std::string_view file, const char* member, bool& out) {
    const auto it = doc.find(member);
    if (it == doc.end() || it->is_null()) return true;
    if (!it->is_boolean()) {
        Complain(file, member, "is not true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadInt(const Json& doc, std::string_view file, const char* member, int& out) {
    const auto it = doc.find(member);
    if (it == doc.end() || it->is_null()) return true;
    if (!it->is_number()) {
        Complain(file, member, "is not a whole number");
        return false;
    }
    // Range first: a huge number does not fit the integer it would be compared through.
    const double value = it->get<double>();
    // Both ends are allowed. Written as a negated range, the test also rejects a NaN, for which
    // every comparison is false.
    if (!(value >= 0.0 && value <= 1'000'000.0)) {
        Complain(file, member, "is outside 0 to 1000000");
        return false;
    }
    // A number written as 3.0 passes and becomes 3; 3.5 is refused rather than rounded.
    if (value != std::floor(value)) {
        Complain(file, member, "is not a whole number");
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

}  // namespace

bool ParseDiffData(std::string_view text, std::string_view name, DiffData& out) {
    // Cleared first, so the early returns below hand back pure defaults and nothing survives from
    // an earlier use of `out`.
    out = DiffData{};
    const std::optional<Json> parsed = engine::resources::ParseJsonText(text, name);
    if (!parsed) {
        engine::Log::Errorf("@DiffConfig {} is not valid JSON (see the line above); every flag is off", name);
        return false;
    }
    if (!parsed->is_object()) {
        engine::Log::Errorf("@DiffConfig {}: the file is not a JSON object; every flag is off", name);
        return false;
    }
    const Json& doc = *parsed;
    bool clean = true;
    // &= does not short-circuit as && would: after one bad member the rest are still read and
    // their problems logged.
    clean &= ReadList(doc, name, "resetInsertCdAfterWatchFinishVideoCountry", out.resetInsertCdAfterWatchFinishVideoCountry);
    clean &= ReadBool(doc, name, "showCompleteEffect", out.showCompleteEffect);
    clean &= ReadList(doc, name, "recommendGameCountry", out.recommendGameCountry);
    clean &= ReadList(doc, name, "dontShowInsertAdToNewbieCountry", out.dontShowInsertAdToNewbieCountry);
    clean &= ReadInt(doc, name, "newbieLevelCount", out.newbieLevelCount);
    clean &= ReadList(doc, name, "showResetInsertCountry", out.showResetInsertCountry);
    clean &= ReadInt(doc, name, "startShowResetInsertDay", out.startShowResetInsertDay);
    clean &= ReadList(doc, name, "showAwakeInsertCountry", out.showAwakeInsertCountry);
    clean &= ReadList(doc, name, "useFinishAdB", out.useFinishAdB);
    clean &= ReadList(doc, name, "loginClearAdCdCountry", out.loginClearAdCdCountry);
    clean &= ReadInt(doc, name, "freeTipCount", out.freeTipCount);
    clean &= ReadList(doc, name, "fillOneLineOldVersionCountry", out.fillOneLineOldVersionCountry);
    clean &= ReadBool(doc, name, "noNetworkPlayGame", out.noNetworkPlayGame);
    return clean;
}

void DiffConfig::Init() {
    DiffData data;
    const auto text = engine::Resources::Load<engine::TextAsset>(DIFF_DATA_PATH);
    // A missing file is logged by the loader: every flag stays off.
    if (text) ParseDiffData(text->text, DIFF_DATA_PATH, data);
    const std::string country = ThirdSDK::inst().GetCountryCode();
    // The start-up object has read (or recorded) the stored FirstAwakeTime before this.
    const std::uint64_t firstAwake = CharModel::inst().firstAwakeTime();
    Apply(data, country, firstAwake);
}

// Overwrites every flag, so it can be called again with other data or another country without
// leftovers. The first start time, the listed result and the start day are kept for
// showResetInsert.
void DiffConfig::Apply(const DiffData& data, std::string_view country, std::uint64_t firstAwakeTime) {
    _firstAwakeTime = firstAwakeTime;
    needResetInsertCdAfterWatchFinishVideo = IsCountryInCountryList(country, data.resetInsertCdAfterWatchFinishVideoCountry);
    recommendGame = IsCountryInCountryList(country, data.recommendGameCountry);
    dontShowInsertAdToNewbie = IsCountryInCountryList(country, data.dontShowInsertAdToNewbieCountry);
    _isShowResertInsertCountry = IsCountryInCountryList(country, data.showResetInsertCountry);
    showAwakeInsert = IsCountryInCountryList(country, data.showAwakeInsertCountry);
    useFinishAdB = IsCountryInCountryList(country, data.useFinishAdB);
    loginClearAdCd = IsCountryInCountryList(country, data.loginClearAdCdCountry);
    fillOneLineOldVersion = IsCountryInCountryList(country, data.fillOneLineOldVersionCountry);
    showCompleteEffect = data.showCompleteEffect;
    noNetworkPlayGame = data.noNetworkPlayGame;
    newbieLevelCount = data.newbieLevelCount;
    _startShowResertInsertDay = data.startShowResetInsertDay;
    freeTipCount = data.freeTipCount;
    // Has no member in the data; each Apply simply clears it.
    IgnoreInsetAdFirstEnter = false;
}

// Default data has empty lists, which match no country, and zero numbers, so this one call clears
// everything.
void DiffConfig::Reset() { Apply(DiffData{}, "", 0); }

// The comparison is exact, including case. {"US", "DE"} is true for "DE" and false for "FR";
// {"ALL", "US"} is true for "FR" and false for "US". "ALL" has this meaning only as the first
// entry; further back it is compared like any other code.
bool DiffConfig::IsCountryInCountryList(std::string_view country, const std::vector<std::string>& lstCountry) {
    if (lstCountry.empty()) return false;
    const bool listed = std::find(lstCountry.begin(), lstCountry.end(), country) != lstCountry.end();
    return lstCountry.front() == "ALL" ? !listed : listed;
}

bool DiffConfig::showResetInsert() {
    if (!_isShowResertInsertCountry) return false;
    const DateTime first = TimeTool::UtcsecondToDateTime(static_cast<std::uint32_t>(_firstAwakeTime));
    const int days = TimeTool::GetTimeSpanDays(first, TimeTool::Now());
    // The day of the first start counts as day 1, hence the + 1: with a start day of 3, `days`
    // must reach 2. A start day of 0 or 1 already holds on the first day.
    return days + 1 >= _startShowResertInsertDay;
}

}  // namespace game
