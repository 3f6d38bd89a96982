/*
 * Holds two layers of values, the defaults and the last accepted fetch, and answers reads from the
 * fetched layer first. A fetch goes out through ThirdSDK once it has been both wanted and made
 * possible by Init; its event comes back to FetchCfgComplete, which replaces the fetched layer or
 * leaves it alone. pendingSince_ links the two ends and measures the wait.
 */
#include "game/services/RemoteConfig.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/RemoteFetchAnswer.h"
#include "game/services/RemoteValueParse.h"
#include "game/services/ThirdSDK.h"

namespace game {
namespace {

std::unique_ptr<RemoteConfig>& Slot() {
    static std::unique_ptr<RemoteConfig> instance;
    return instance;
}

}  // namespace

RemoteConfig& RemoteConfig::inst() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<RemoteConfig>();
    return *slot;
}

// References obtained from inst() dangle after this; the next inst() call builds a fresh object
// without defaults or fetched values.
void RemoteConfig::ResetInstance() { Slot().reset(); }

void RemoteConfig::SetRemoteConfig(RemoteValues dictCfg) { _dictDef = std::move(dictCfg); }

void RemoteConfig::AddRemoteConfig(std::string key, RemoteValue value) { _dictDef[std::move(key)] = std::move(value); }

// FetchRemoteConfig and Init may come in either order: each sets its own flag and starts the fetch
// if the other's is already set.
void RemoteConfig::FetchRemoteConfig() {
    _hasFetch = true;
    if (_hasFirebaseInit) StartFetch();
}

void RemoteConfig::Init() {
    _hasFirebaseInit = true;
    if (_hasFetch) StartFetch();
}

void RemoteConfig::StartFetch() {
    // The defaults live here: the values in force are the fetched ones over these.
    pendingSince_ = engine::Time::realtimeSinceStartupAsDouble();
    // The time is noted before asking, so that the answer finds it set.
    ThirdSDK::inst().FetchRemoteConfig(kCacheExpirationSeconds);
}

bool RemoteConfig::FetchCfgComplete(const SdkEvent& event) {
    const RemoteFetchAnswer answer = ReadFetchAnswer(event);
    // Each outcome ends the wait, except Pending, which puts the old time back so that the limit
    // still counts from the original request.
    const std::optional<double> askedAt = std::exchange(pendingSince_, std::nullopt);
    switch (answer.status) {
        case RemoteFetchStatus::Pending:
            engine::Log::Warn("Latest Fetch call still pending.");
            pendingSince_ = askedAt;
            return false;
        case RemoteFetchStatus::Throttled:
            engine::Log::Warnf("Fetch throttled until {}", answer.detail);
            return false;
        case RemoteFetchStatus::Failed:
            if (answer.detail.empty()) {
                engine::Log::Warn("Fetch failed for unknown reason");
            } else {
                engine::Log::Errorf("Fetch failed for unknown reason: {}; the values in force stay", answer.detail);
            }
            return false;
        case RemoteFetchStatus::Ok: break;
    }
    // An event that answers no noted request has no time limit. Otherwise, with the default limit,
    // a request at 5.0 answered at 15.0 is accepted and one answered at 15.5 is dropped.
    if (askedAt) {
        const double waited = engine::Time::realtimeSinceStartupAsDouble() - *askedAt;
        if (waited > fetchTimeout_) {
            engine::Log::Errorf("Fetch failed: the remote values came {:.2f} s after the request, over the limit of "
                                "{:.2f} s; the values in force stay",
                                waited, fetchTimeout_);
            return false;
        }
    }
    engine::Log::Info("Remote data loaded and ready");
    // Replaced as a whole, not merged: a key that is no longer published falls back to its
    // default.
    fetched_.clear();
    for (const auto& [key, value] : event.data) fetched_.emplace(key, value);
    return true;
}

bool RemoteConfig::HasRemoteConfig(std::string_view key) const { return fetched_.find(key) != fetched_.end(); }

std::string RemoteConfig::GetRemoteConfigValue(std::string_view key) const {
    if (const auto it = fetched_.find(key); it != fetched_.end()) return it->second;
    if (const auto it = _dictDef.find(key); it != _dictDef.end()) return RemoteValueText(it->second);
    return {};
}

std::int64_t RemoteConfig::GetRemoteConfigInt(std::string_view key) const {
    // A fetched text that does not parse gives 0, not the default, because the layer is chosen
    // before parsing. A default of 1.5 also reads as 0 here.
    return ParseRemoteInt(GetRemoteConfigValue(key)).value_or(0);
}

double RemoteConfig::GetRemoteConfigDouble(std::string_view key) const {
    return ParseRemoteDouble(GetRemoteConfigValue(key)).value_or(0.0);
}

bool RemoteConfig::GetRemoteConfigBool(std::string_view key) const {
    const std::string text = GetRemoteConfigValue(key);
    // ParseRemoteBool knows only the words, so "1" is accepted here; other texts, such as "yes",
    // read as false.
    return ParseRemoteBool(text).value_or(text == "1");
}

}  // namespace game
