#pragma once
// Events of the sound service's own listener table.
namespace game {

enum class SoundEvent {
    MUTE_UPDATE,  // no payload; after every change of either mute switch
};

}  // namespace game
