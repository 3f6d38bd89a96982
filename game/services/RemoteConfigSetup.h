#pragma once
// Connects the remote values to the SDK start-up: the defaults are made when it begins,
// handed to the service (which then fetches) when the remote-configuration framework is
// ready, a fetch's values are put in force when it ends, and the analytics ignore list is
// read from them.
namespace game {

struct ThirdInitSeams;

void InstallRemoteConfig(ThirdInitSeams& seams);

}  // namespace game
