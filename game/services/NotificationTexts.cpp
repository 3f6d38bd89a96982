#include "game/services/NotificationTexts.h"

namespace game {

std::string FreeTipsNotificationTitle() { return "rollvane 3D"; }
std::string FreeTipsNotificationText() { return "新的挑战在等着你。"; }

}  // namespace game
