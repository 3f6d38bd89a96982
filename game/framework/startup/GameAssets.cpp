/*
 * Registers the coin sound with SoundTool and keeps its id.
 */
#include "game/framework/startup/GameAssets.h"

#include "game/framework/sound/SoundTool.h"

namespace game {

void GameAssets::Init() { coinMoveSoundId = SoundTool::inst().LoadSound(kCoinMoveSound, "mp3"); }

}  // namespace game
