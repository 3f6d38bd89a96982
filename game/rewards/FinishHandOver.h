#pragma once
// FinishHandOver: how the finish window reaches the windows it hands over to (the key
// chests, the doubled coins' window, the "no video" notice, the rating prompt), in one
// place, so that the window itself only says when.
#include <functional>

#include "game/services/ObtainType.h"

namespace game {

// Opens the key chests; `onClosed` runs once when they close. When they cannot open, it
// runs at once: the player is never left in front of a window that does not come.
void OpenKeyChestWindow(std::function<void()> onClosed);
// Opens the coin window that pays `coins` when it closes (GET_COIN_CLOSE follows); false
// when it cannot open.
bool OpenDoubledCoins(int coins, ObtainType why);
// Tells the player that no video is available right now.
void ShowNoVideo();
// The rating prompt (it stores "isScored", so it comes once per installation).
void AskForRating();

}  // namespace game
