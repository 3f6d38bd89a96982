#include "game/rewards/small/BuildLinks.h"

// The values come from the build (see CMakeLists.txt beside this file).
#ifndef ROLL_PRODUCT_NAME
#define ROLL_PRODUCT_NAME "Roll"
#endif
#ifndef ROLL_APP_ID
#define ROLL_APP_ID "com.rollgame.roll"
#endif
#ifndef ROLL_STORE_LINK
#define ROLL_STORE_LINK "market://details?id="
#endif
#ifndef ROLL_SUPPORT_EMAIL
#define ROLL_SUPPORT_EMAIL "support@rollgame.example"
#endif

namespace game::BuildLinks {

std::string_view productName() { return ROLL_PRODUCT_NAME; }
std::string_view appId() { return ROLL_APP_ID; }
std::string storePage() { return std::string(ROLL_STORE_LINK) + ROLL_APP_ID; }
std::string_view supportAddress() { return ROLL_SUPPORT_EMAIL; }

}  // namespace game::BuildLinks
