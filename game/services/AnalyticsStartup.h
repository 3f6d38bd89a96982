#pragma once
// The analytics steps of the SDK start-up: the deep link reported once analytics is ready
// ("from_ad") and the attribution data ("from_tenjin", "from_tenjin_init"). The list of
// events to drop comes with the remote values (InstallRemoteConfig).
namespace game {

struct ThirdInitSeams;

// Fills the analytics steps of `seams`; the others are left as they are.
void InstallAnalyticsSeams(ThirdInitSeams& seams);

}  // namespace game
