#pragma once
// RemoteConfig: the thin adapter over the platform's remote-configuration service. It keeps
// the defaults, asks the SDK layer to fetch (the answer comes back on the main thread as a
// "remote_config_fetched" SDK event carrying the published values) and, when a fetch
// succeeds in time, puts the fetched values in force over the defaults. A failed, throttled
// or late fetch only logs: the values in force stay.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/services/RemoteValue.h"
#include "game/services/SdkEvent.h"

namespace game {

class RemoteConfig {
public:
    // Cache expiration asked of the service (15 minutes).
    static constexpr double kCacheExpirationSeconds = 900.0;
    // A fetch answered later than this after it was asked is dropped as failed.
    static constexpr double kDefaultFetchTimeoutSeconds = 10.0;

    static RemoteConfig& inst();
    static void ResetInstance();

    void SetRemoteConfig(RemoteValues dictCfg);
    void AddRemoteConfig(std::string key, RemoteValue value);
    // Remembers a fetch is wanted; asks the SDK layer now if the service is ready.
    void FetchRemoteConfig();
    // The service is ready: a fetch wanted before goes out now.
    void Init();
    // The end of a fetch (the SDK event): puts the values in force on success; returns
    // whether it did.
    bool FetchCfgComplete(const SdkEvent& event);

    // Whether the fetched values in force hold `key`.
    bool HasRemoteConfig(std::string_view key) const;
    // The value in force: fetched if published, else the default, else "".
    std::string GetRemoteConfigValue(std::string_view key) const;
    std::int64_t GetRemoteConfigInt(std::string_view key) const;    // 0 if not a decimal integer
    double GetRemoteConfigDouble(std::string_view key) const;       // 0 if not a number
    bool GetRemoteConfigBool(std::string_view key) const;           // "True"/"true"/"1"

    void SetFetchTimeout(double seconds) { fetchTimeout_ = seconds; }
    // A fetch was asked of the service and has not been answered yet.
    bool fetchPending() const { return pendingSince_.has_value(); }
    bool _hasFirebaseInit = false;
    bool _hasFetch = false;
    const RemoteValues& defaults() const { return _dictDef; }

private:
    void StartFetch();

    RemoteValues _dictDef;
    std::map<std::string, std::string, std::less<>> fetched_;  // in force
    std::optional<double> pendingSince_;  // engine time the fetch in flight was asked at
    double fetchTimeout_ = kDefaultFetchTimeoutSeconds;
};

}  // namespace game
