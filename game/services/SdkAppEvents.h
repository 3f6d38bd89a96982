#pragma once
// Hands the app's lifecycle to the SDK layer: on pause and on quit the free-tips reminder
// is checked (NotificationCenter), on resume the services hear the app is active again
// (ThirdInit::OnActive). Lives on the SDK layer's host object for the whole run.
#include "engine/core/Behaviour.h"

namespace game {

class SdkAppEvents : public engine::Behaviour {
public:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace game
