/*
 * Asks GameText for the wording on each call and keeps no copy here.
 */
#include "game/services/NotificationTexts.h"

#include "game/framework/text/GameText.h"

namespace game {

std::string FreeTipsNotificationTitle() { return GameText::NOTIFICATION_1(); }
std::string FreeTipsNotificationText() { return GameText::NOTIFICATION_2(); }

}  // namespace game
