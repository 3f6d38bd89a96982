#pragma once
// How a fetch of the remote values ends, as the "remote_config_fetched" SDK event carries
// it: `ok` true with the published values in `data`; or `ok` false with `text` "pending",
// "throttled:" + the end of the throttling, or the problem (e.g. a values file that does
// not parse, with its line and column).
#include <map>
#include <string>

#include "game/services/SdkEvent.h"

namespace game {

enum class RemoteFetchStatus { Ok, Pending, Throttled, Failed };

struct RemoteFetchAnswer {
    RemoteFetchStatus status = RemoteFetchStatus::Ok;
    std::string detail;  // Throttled: until when; Failed: the problem ("" = none given)
    std::map<std::string, std::string> values;  // Ok: the published values, as text
};

RemoteFetchAnswer ReadFetchAnswer(const SdkEvent& event);
SdkEvent MakeFetchEvent(const RemoteFetchAnswer& answer);

}  // namespace game
