#pragma once
// The analytics steps of the SDK start-up: the remote list of events to drop, the deep link
// reported once analytics is ready ("from_ad"), and the attribution data ("from_tenjin",
// "from_tenjin_init").
#include <string>

namespace game {

struct ThirdInitSeams;

// The remote value listing, comma-separated, the analytics events to drop.
std::string RemoteIgnoreEvents();

// Fills the analytics steps of `seams`; the others are left as they are.
void InstallAnalyticsSeams(ThirdInitSeams& seams);

}  // namespace game
