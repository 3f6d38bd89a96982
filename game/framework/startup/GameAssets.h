#pragma once
// GameAssets: sounds the game loads once at start-up and plays by id later; for now the coin
// sound of the coin-flight effect.
#include <string_view>

#include "game/framework/Singleton.h"

namespace game {

class GameAssets : public Singleton<GameAssets> {
public:
    static constexpr std::string_view kCoinMoveSound = "Zentorb/Sound/coin";

    explicit GameAssets(CreateKey) {}

    // Loads the coin sound through the sound service and keeps its id. A missing sound is
    // logged by the loader with its path; its id then plays nothing.
    void Init();

    int coinMoveSoundId = 0;  // sound id of the coin sound
};

}  // namespace game
