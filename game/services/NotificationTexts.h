#pragma once
// The title and text of the free-tips notification (text keys NOTIFICATION_1 and
// NOTIFICATION_2) in the player's language.
#include <string>

namespace game {

inline constexpr const char* kNotificationTitleKey = "NOTIFICATION_1";
inline constexpr const char* kNotificationTextKey = "NOTIFICATION_2";

std::string FreeTipsNotificationTitle();
std::string FreeTipsNotificationText();

}  // namespace game
