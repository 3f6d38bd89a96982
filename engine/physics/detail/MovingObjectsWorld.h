#pragma once
// MovingObjectsWorld: Bullet's dynamics world with the passes it makes over every collision
// object at each step (bounds, kinematic state, simulation islands) limited to the objects
// that can move. Static scenery (plain collision objects with the static flag, which never
// wake) is passed over; those passes leave such objects as they are anyway, so the results
// are the same bit for bit. A collision object's static flag must not change while it is in
// the world (the physics world builds a new object instead).
// Private to engine/physics (includes Bullet).
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

class MovingObjectsWorld final : public btDiscreteDynamicsWorld {
public:
    MovingObjectsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                       btCollisionConfiguration* configuration);
    ~MovingObjectsWorld() override;
    MovingObjectsWorld(const MovingObjectsWorld&) = delete;
    MovingObjectsWorld& operator=(const MovingObjectsWorld&) = delete;

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;

    // The objects that can move, in the order of the world's object array.
    const std::vector<btCollisionObject*>& movers();

protected:
    void updateAabbs() override;
    void saveKinematicState(btScalar timeStep) override;

private:
    class Islands;
    static bool Moves(const btCollisionObject& object);
    void Forget(btCollisionObject* object);

    std::unique_ptr<Islands> islands_;
    std::vector<btCollisionObject*> movers_;
    bool unsorted_ = false;  // a removal moved an object within the world's array
};

}  // namespace engine::physics_detail
