#pragma once
// NotificationCenter: the free-tips reminder. When the app is paused or quits, and the
// packaged switch "bundle/NotificationCenterControl" reads exactly "1", it schedules one
// local notification (identifier 0, 300 s later) at most once per local calendar day,
// remembering the day in the stored LastGetFreeTipsUtc.
#include <string_view>

namespace game {

class NotificationCenter {
public:
    static constexpr std::string_view kControlResource = "bundle/NotificationCenterControl";
    static constexpr std::string_view kLastFreeTipsKey = "LastGetFreeTipsUtc";
    static constexpr int kFreeTipsId = 0;
    static constexpr double kFreeTipsDelaySeconds = 300.0;

    NotificationCenter() = delete;

    // Called on pause and on quit.
    static void CheckNotification();

    // The SDK layer has finished its dependencies (THIRD_DEPENDENCES_OVER came); set by
    // the start-up object.
    static inline bool thirdDependencesOver = false;
};

}  // namespace game
