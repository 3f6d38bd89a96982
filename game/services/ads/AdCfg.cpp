/*
 * Reads the ad configuration from JSON into plain records and reports what is wrong with it
 * instead of throwing. ChooseAdCfgText picks the text, ReadAdCfg parses it and fills the app ids
 * and the lists of scenes, groups and units, and ApplyCountryVariants then overwrites scenes with
 * the settings for one country. A single Reader passes through the reading functions and gathers
 * problems with their key paths. A faulty record is left out while its neighbours stay, but text
 * that cannot be parsed, or is not an object, gives an empty configuration.
 */
#include "game/services/ads/AdCfg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {

using nlohmann::json;

// Has no entry for admob: a platform name not found here falls back to it in
// AdUnitRawData::channel, and ChannelName returns "admob" for a channel not found. A new channel
// needs its row here as well as a case in AppId.
constexpr std::array<std::pair<std::string_view, AD_CHANNEL>, 12> kChannels{{
    {"facebook", AD_CHANNEL::facebook},
    {"unity", AD_CHANNEL::unity},
    {"adcolony", AD_CHANNEL::adcolony},
    {"mintegral", AD_CHANNEL::mintegral},
    {"chartboost", AD_CHANNEL::chartboost},
    {"baidu", AD_CHANNEL::baidu},
    {"wmad", AD_CHANNEL::wmad},
    {"iron", AD_CHANNEL::iron},
    {"applovin", AD_CHANNEL::applovin},
    {"huawei", AD_CHANNEL::huawei},
    {"topon", AD_CHANNEL::topon},
    {"taurus", AD_CHANNEL::taurus},
}};

// The names are matched exactly, case and dots included, and ReadUnit rejects a format that is not
// among them.
constexpr std::array<std::pair<std::string_view, AD_TYPE>, 6> kTypes{{
    {"banner", AD_TYPE::banner},
    {"interstitial", AD_TYPE::interstitial},
    {"reward.video", AD_TYPE::reward_video},
    {"native", AD_TYPE::native},
    {"native.interstitial", AD_TYPE::native_interstitial},
    {"native.banner", AD_TYPE::native_banner},
}};

// Scalars are shown with their value and containers only by kind or size, which keeps a problem
// line short. A string keeps its JSON quotes, so the text "5" can be told from the number 5.
std::string Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::string: return fmt::format("string {}", value.dump());
        case json::value_t::boolean: return fmt::format("boolean {}", value.dump());
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return fmt::format("number {}", value.dump());
        case json::value_t::null: return "null";
        case json::value_t::array: return fmt::format("a list of {}", value.size());
        case json::value_t::object: return "an object";
        default: return "a value of another kind";
    }
}

// Reads the members of one document, keeping every problem with its key path.
class Reader {
public:
    // Holds a view of the source name and a reference to the problem list, so both must outlive
    // the reader; in ReadAdCfg the list is part of the result being built.
    explicit Reader(std::string_view source, std::vector<std::string>& problems)
        : source_(source), problems_(problems) {}

    // An empty path stands for the document as a whole, and its part of the line is then left out.
    // The line is logged before the move into the list empties it.
    void Problem(std::string_view where, std::string_view what) {
        std::string line = where.empty() ? fmt::format("{}: {}", source_, what)
                                         : fmt::format("{}: {}: {}", source_, where, what);
        engine::Log::Error(line);
        problems_.push_back(std::move(line));
    }

    static std::string Member(std::string_view where, std::string_view key) {
        return where.empty() ? std::string(key) : fmt::format("{}.{}", where, key);
    }

    // Each Get leaves `out` alone when the key is absent, and reports a problem (false)
    // when it holds the wrong kind of value.
    bool GetString(const json& object, std::string_view where, std::string_view key, std::string& out) {
        const auto it = object.find(key);
        if (it == object.end()) return true;
        if (!it->is_string()) return Wrong(*it, Member(where, key), "a string");
        out = it->get<std::string>();
        return true;
    }

    // Accepts whole numbers within the 32-bit range only. The parser stores non-negative integers
    // as unsigned and negative ones as signed, so each kind is compared in its own type to avoid a
    // wrapping conversion. 3000000000 is refused as too large, and 1.0 is refused because JSON
    // text with a fraction is stored as a float.
    bool GetInt(const json& object, std::string_view where, std::string_view key, int& out) {
        const auto it = object.find(key);
        if (it == object.end()) return true;
        if (it->is_number_integer() || it->is_number_unsigned()) {
            if (it->is_number_unsigned() ? it->get<std::uint64_t>() <= std::uint64_t{INT32_MAX}
                                         : (it->get<std::int64_t>() >= INT32_MIN && it->get<std::int64_t>() <= INT32_MAX)) {
                out = it->get<int>();
                return true;
            }
        }
        return Wrong(*it, Member(where, key), "an integer");
    }

    bool GetFloat(const json& object, std::string_view where, std::string_view key, float& out) {
        const auto it = object.find(key);
        if (it == object.end()) return true;
        if (it->is_number()) {
            const double value = it->get<double>();
            // The range is checked on the double because converting a value outside float's range
            // is undefined behaviour: 1e39 is refused, as the largest float is about 3.4e38.
            if (std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max()) {
                out = static_cast<float>(value);
                return true;
            }
        }
        return Wrong(*it, Member(where, key), "a number");
    }

    // The list under `key` (null when absent or not a list; the latter is a problem).
    const json* GetList(const json& object, std::string_view where, std::string_view key, bool& ok) {
        const auto it = object.find(key);
        if (it == object.end()) return nullptr;
        if (!it->is_array()) {
            // Here ok can only go from true to false. An absent list leaves it untouched, so
            // callers may pass in a flag that already holds earlier failures.
            ok = Wrong(*it, Member(where, key), "a list");
            return nullptr;
        }
        return &*it;
    }

    bool ExpectObject(const json& value, std::string_view where) {
        return value.is_object() || Wrong(value, where, "an object");
    }

private:
    // Always returns false, so a getter can report and fail in one statement. A scene whose
    // interval is the string "5" gives "SOURCE: scenes[0].interval: expects an integer, got string
    // "5"", with the source name in front.
    bool Wrong(const json& value, std::string_view where, std::string_view expected) {
        Problem(where, fmt::format("expects {}, got {}", expected, Describe(value)));
        return false;
    }

    std::string_view source_;
    std::vector<std::string>& problems_;
};

// Together with Member this builds nested paths: index 0 of "groups" inside "scenes[2]" becomes
// "scenes[2].groups[0]".
std::string Element(std::string_view where, std::size_t index) { return fmt::format("{}[{}]", where, index); }

// The document, or nothing with the problem and its line and column reported.
std::optional<json> Parse(Reader& r, std::string_view text) {
    const auto at = [&](std::size_t offset) {
        const engine::resources::TextPosition pos = engine::resources::PositionAt(text, offset);
        return fmt::format("{}:{}", pos.line, pos.column);
    };
    // Checked on the raw text before parsing, so the parser never gets a document nested past the
    // limit.
    if (std::optional<std::size_t> deep = engine::resources::FindNestingPast(text, engine::resources::kMaxJsonDepth)) {
        r.Problem(at(*deep), "lists and objects nest too deep; no ads are configured");
        return std::nullopt;
    }
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // The parser counts bytes from 1 and PositionAt is given an offset from 0, hence the
        // subtraction; the test for 0 keeps the unsigned value from wrapping.
        r.Problem(at(e.byte > 0 ? e.byte - 1 : 0), fmt::format("not valid JSON ({}); no ads are configured", e.what()));
    } catch (const std::exception& e) {
        // Catches failures that carry no byte offset, such as the out_of_range error the library
        // throws for a number like 1e999 that no double can hold. The path is left empty, so the
        // problem is charged to the whole document.
        r.Problem("", fmt::format("not valid JSON ({}); no ads are configured", e.what()));
    }
    return std::nullopt;
}

// Fills one scene, or one country variant of it when depth is above 0. It returns false if
// anything inside was wrong, and the caller then drops the whole scene, including the groups that
// were read well. After a fault it mostly reads on, so one run reports as many problems as it can.
bool ReadScene(Reader& r, const json& value, const std::string& where, AdSceneInfo& scene, int depth) {
    if (!r.ExpectObject(value, where)) return false;
    bool ok = r.GetString(value, where, "code", scene.code);
    // The getter stands to the left of ok on purpose: with the operands swapped, && would skip it
    // after an earlier failure and its problem would go unreported.
    ok = r.GetInt(value, where, "interval", scene.interval) && ok;
    if (const json* groups = r.GetList(value, where, "groups", ok)) {
        for (std::size_t i = 0; i < groups->size(); ++i) {
            const json& g = (*groups)[i];
            const std::string at = Element(Reader::Member(where, "groups"), i);
            if (!r.ExpectObject(g, at)) {
                ok = false;
                continue;
            }
            AdGroupBrief brief;
            int policy = 0;
            bool good = r.GetString(g, at, "group", brief.group);
            good = r.GetInt(g, at, "policy", policy) && good;
            good = r.GetInt(g, at, "weight", brief.weight) && good;
            // Checked before the cast to GROUP_POLICY below, so a stored policy is 0, 1 or 2. An
            // absent key leaves 0, which passes.
            if (good && (policy < 0 || policy > 2)) {
                r.Problem(Reader::Member(at, "policy"), fmt::format("expects 0, 1 or 2, got {}", policy));
                good = false;
            }
            if (!good) {
                ok = false;
                continue;
            }
            brief.policy = static_cast<GROUP_POLICY>(policy);
            scene.groups.push_back(std::move(brief));
        }
    }
    if (const json* countries = r.GetList(value, where, "countries", ok)) {
        // Limits the recursion to one level: scenes are read at depth 0 and their variants at
        // depth 1. A variant that has a "countries" list, even an empty one, is refused, which
        // makes the scene around it fail too.
        if (depth > 0) {
            r.Problem(Reader::Member(where, "countries"), "a country variant cannot have variants of its own");
            return false;
        }
        for (std::size_t i = 0; i < countries->size(); ++i) {
            AdSceneInfo variant;
            if (ReadScene(r, (*countries)[i], Element(Reader::Member(where, "countries"), i), variant, depth + 1)) {
                scene.countries.push_back(std::move(variant));
            } else {
                ok = false;
            }
        }
    }
    return ok;
}

bool ReadGroup(Reader& r, const json& value, const std::string& where, AdGroupRawData& group) {
    if (!r.ExpectObject(value, where)) return false;
    bool ok = r.GetString(value, where, "code", group.code);
    ok = r.GetInt(value, where, "policy", group.policy) && ok;
    ok = r.GetInt(value, where, "limits", group.limits) && ok;
    ok = r.GetInt(value, where, "cooldown", group.cooldown) && ok;
    if (const json* units = r.GetList(value, where, "units", ok)) {
        for (std::size_t i = 0; i < units->size(); ++i) {
            const json& u = (*units)[i];
            const std::string at = Element(Reader::Member(where, "units"), i);
            AdUnitBrief brief;
            // The single & evaluates both getters even if the first fails, so a wrong name and a
            // wrong weight in one entry are both reported. The object check stays behind &&
            // because the getters look up keys, which only makes sense on an object.
            if (r.ExpectObject(u, at) && r.GetString(u, at, "unit", brief.unit) & r.GetInt(u, at, "weight", brief.weight)) {
                group.units.push_back(std::move(brief));
            } else {
                ok = false;
            }
        }
    }
    return ok;
}

bool ReadUnit(Reader& r, const json& value, const std::string& where, AdUnitRawData& unit) {
    if (!r.ExpectObject(value, where)) return false;
    bool ok = r.GetString(value, where, "code", unit.code);
    ok = r.GetString(value, where, "unit", unit.unit) && ok;
    ok = r.GetString(value, where, "platform", unit.platform) && ok;
    ok = r.GetString(value, where, "format", unit.format) && ok;
    ok = r.GetFloat(value, where, "reqcd", unit.reqcd) && ok;
    ok = r.GetFloat(value, where, "delay", unit.delay) && ok;
    ok = r.GetFloat(value, where, "delayRatio", unit.delayRatio) && ok;
    ok = r.GetInt(value, where, "weight", unit.weight) && ok;
    // Tested only when the other fields were read well, so a format of the wrong JSON kind is not
    // reported a second time as unknown. An absent format is checked too, with the record's
    // default.
    if (ok && !unit.type()) {
        r.Problem(Reader::Member(where, "format"), fmt::format("unknown kind \"{}\"", unit.format));
        ok = false;
    }
    return ok;
}

// Reads the list under key with one call of read per element, each into a fresh record, so nothing
// carries over from a failed one. Records that fail are left out and the rest keep their order,
// which means a position in out can differ from the index in a problem's path. An absent list
// leaves out empty.
template <class Record, class ReadFn>
void ReadList(Reader& r, const json& doc, std::string_view key, std::vector<Record>& out, ReadFn read) {
    bool ok = true;
    const json* list = r.GetList(doc, "", key, ok);
    if (!list) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        Record record;
        if (read(r, (*list)[i], Element(key, i), record)) out.push_back(std::move(record));
    }
}

}  // namespace

AD_CHANNEL AdUnitRawData::channel() const {
    for (const auto& [name, channel] : kChannels) {
        if (name == platform) return channel;
    }
    return AD_CHANNEL::admob;
}

std::optional<AD_TYPE> AdUnitRawData::type() const {
    for (const auto& [name, type] : kTypes) {
        if (name == format) return type;
    }
    return std::nullopt;
}

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view ChannelName(AD_CHANNEL channel) {
    for (const auto& [name, c] : kChannels) {
        if (c == channel) return name;
    }
    return "admob";
}

std::string_view TypeName(AD_TYPE type) {
    for (const auto& [name, t] : kTypes) {
        if (t == type) return name;
    }
    return "?";
}

// Facebook has no app id field and gets the empty string. That string is static because a
// reference is returned; the other references point into this configuration and are valid only as
// long as it is.
const std::string& AdCfg::AppId(AD_CHANNEL channel) const {
    static const std::string kNone;
    switch (channel) {
        case AD_CHANNEL::admob: return admobApp;
        case AD_CHANNEL::unity: return unityApp;
        case AD_CHANNEL::adcolony: return adcolonyApp;
        case AD_CHANNEL::mintegral: return mintegralApp;
        case AD_CHANNEL::chartboost: return chartboostApp;
        case AD_CHANNEL::baidu: return baiduApp;
        case AD_CHANNEL::wmad: return wmadApp;
        case AD_CHANNEL::iron: return ironApp;
        case AD_CHANNEL::applovin: return applovinApp;
        case AD_CHANNEL::huawei: return huaweiApp;
        case AD_CHANNEL::topon: return toponApp;
        case AD_CHANNEL::taurus: return taurusApp;
        case AD_CHANNEL::facebook: break;
    }
    return kNone;
}

// Returns the first scene of that name, as duplicates are not removed on reading. The pointer goes
// into the scenes vector, so adding or removing scenes can invalidate it.
const AdSceneInfo* AdCfg::FindScene(std::string_view code) const {
    const auto it = std::find_if(scenes.begin(), scenes.end(), [&](const AdSceneInfo& s) { return s.code == code; });
    return it == scenes.end() ? nullptr : &*it;
}

AdCfgRead ReadAdCfg(std::string_view text, std::string_view source) {
    AdCfgRead result;
    Reader r(source, result.problems);
    std::optional<json> doc = Parse(r, text);
    if (!doc) return result;
    if (!doc->is_object()) {
        r.Problem("", fmt::format("expects an object, got {}; no ads are configured", Describe(*doc)));
        return result;
    }
    AdCfg& cfg = result.cfg;
    const std::pair<std::string_view, std::string*> apps[] = {
        {"admobApp", &cfg.admobApp},       {"unityApp", &cfg.unityApp},     {"adcolonyApp", &cfg.adcolonyApp},
        {"mintegralApp", &cfg.mintegralApp}, {"chartboostApp", &cfg.chartboostApp}, {"baiduApp", &cfg.baiduApp},
        {"wmadApp", &cfg.wmadApp},         {"ironApp", &cfg.ironApp},       {"applovinApp", &cfg.applovinApp},
        {"huaweiApp", &cfg.huaweiApp},     {"toponApp", &cfg.toponApp},     {"taurusApp", &cfg.taurusApp},
    };
    // The result is ignored: an app id of the wrong kind is reported and keeps its default, and
    // reading goes on. The two numbers below are treated the same way.
    for (const auto& [key, field] : apps) r.GetString(*doc, "", key, *field);
    r.GetFloat(*doc, "", "unitStandLoadSec", cfg.unitStandLoadSec);
    r.GetFloat(*doc, "", "fbBannerAutoRefreshSec", cfg.fbBannerAutoRefreshSec);
    ReadList(r, *doc, "scenes", cfg.scenes,
             [](Reader& rd, const json& v, const std::string& at, AdSceneInfo& s) { return ReadScene(rd, v, at, s, 0); });
    ReadList(r, *doc, "groups", cfg.groups, ReadGroup);
    ReadList(r, *doc, "units", cfg.units, ReadUnit);
    return result;
}

// Uses the first variant whose code equals the country exactly; a scene without one is left as it
// is. Scenes are changed in place and their former settings are not kept, so a second call for
// another country does not bring them back.
void ApplyCountryVariants(AdCfg& cfg, std::string_view country) {
    for (AdSceneInfo& scene : cfg.scenes) {
        const auto it = std::find_if(scene.countries.begin(), scene.countries.end(),
                                     [&](const AdSceneInfo& v) { return v.code == country; });
        if (it == scene.countries.end()) continue;
        // The variant's settings replace the scene's; the scene keeps its own name.
        scene.interval = it->interval;
        // Both fields are replaced without merging. A variant that names no groups leaves the
        // scene with none, and one that gives no interval brings the record's default, not the
        // scene's own value.
        scene.groups = it->groups;
    }
}

// The remote text wins whenever it is non-empty, even if it later proves to be invalid: ReadAdCfg
// does not turn back to the built-in asset. If the asset is missing too, the text is empty, which
// the parser reports as invalid JSON, and no ads are configured.
AdCfgText ChooseAdCfgText(std::string_view remoteText) {
    if (!remoteText.empty()) return {std::string(remoteText), std::string(kAdCfgRemoteKey)};
    const auto asset = engine::Resources::Load<engine::TextAsset>(kAdCfgPath);
    return {asset ? asset->text : std::string(), std::string(kAdCfgPath)};
}

}  // namespace game
