#pragma once
// EndCollider: one of the ten finish slots behind the end line: a wall of cubes that bursts
// into loose cubes when anything enters it, a coin label drawn with digit sprites, floor
// pieces tinted by the race controller; or, with SlowDown set, a volume that presses the
// player's wheel down instead of being a wall.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class EndCollider : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Rigidbody>> _allCube;  // loose cubes of the broken wall
    std::vector<glm::vec3> _lstCubeInitPos;                // their local start positions
    int coin = 0;                                          // coins this slot pays
    std::vector<engine::Ref<engine::GameObject>> lstAllFloor;  // floor pieces to tint
    bool onCollider = false;                               // the wall is broken
    engine::Ref<engine::GameObject> cubes;                 // the intact wall (child 2)
    engine::Ref<engine::GameObject> cubeParent;            // parent of the loose cubes
    engine::Ref<engine::Collider> colliders;               // the slot's own trigger volume
    bool SlowDown = false;                                 // a slow-down volume, not a wall

    void Init(int coins);
    void RandomCoin();
    // Restores the wall; the loose cubes are put back by a routine over the next second.
    void InitCubePos();

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
