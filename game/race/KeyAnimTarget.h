#pragma once
// KeyAnimTarget: what the race window offers the key pickup: the fly-in of the 3D key object
// to the key panel. GameControl::KeyAnimShow hands the key to the open race window through it.
namespace engine {
class GameObject;
}

namespace game {

class KeyAnimTarget {
public:
    virtual ~KeyAnimTarget() = default;
    // Flies `completeEffect` (the key object, handed over) to the key panel.
    virtual void KeyMove(engine::GameObject* completeEffect) = 0;
};

}  // namespace game
