#pragma once
// What the game asks of an ad service (the networks' SDKs, or our local stand-in): start a
// network with its application id, load a unit's placement of a kind, tell whether it is
// ready, show it. The service answers with AdReports, from any thread, through the sink
// it was attached to; the sink passes them to the main thread before the scheduler sees
// them.
#include <functional>
#include <string>
#include <string_view>

#include "game/services/ads/AdCfg.h"

namespace game {

struct AdServiceReport {
    enum class Kind { Loaded, Failed, Shown, Clicked, Closed };
    Kind kind = Kind::Loaded;
    std::string unit;       // the unit's code in the configuration
    bool rewarded = false;  // Closed of a rewarded video: watched to the end
};

std::string_view ReportName(AdServiceReport::Kind kind);

class AdService {
public:
    using ReportSink = std::function<void(AdServiceReport)>;
    virtual ~AdService() = default;

    // Where reports go; the sink may be called from any thread.
    virtual void Attach(ReportSink sink) = 0;
    virtual void InitNetwork(AD_CHANNEL channel, std::string_view appId) = 0;
    // Reports Loaded or Failed for `unit` later; `channel` is the network that serves it.
    virtual void LoadUnit(std::string_view unit, AD_CHANNEL channel, std::string_view placementId, AD_TYPE kind) = 0;
    virtual bool IsReady(std::string_view unit) const = 0;
    // Reports Shown, then Clicked (maybe) and Closed; the ad is used up.
    virtual void ShowUnit(std::string_view unit) = 0;
};

}  // namespace game
