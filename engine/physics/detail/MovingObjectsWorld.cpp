#include "engine/physics/detail/MovingObjectsWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine::physics_detail {

// The island passes of btSimulationIslandManager, over the moving objects only. For every
// other object they would set the values the object already has (island -1, companion -1
// or -2, hit fraction 1), which nothing in a step reads.
class MovingObjectsWorld::Islands final : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* o : static_cast<MovingObjectsWorld*>(world)->movers()) {
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(btScalar(1));
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld* world) override {
        int index = 0;
        for (btCollisionObject* o : static_cast<MovingObjectsWorld*>(world)->movers()) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }
};

MovingObjectsWorld::MovingObjectsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                       btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), islands_(std::make_unique<Islands>()) {
    // Bullet made its own island manager with its aligned allocator; ours takes its place.
    if (m_ownsIslandManager) {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
    }
    m_islandManager = islands_.get();
    m_ownsIslandManager = false;
}

MovingObjectsWorld::~MovingObjectsWorld() = default;

bool MovingObjectsWorld::Moves(const btCollisionObject& object) {
    return object.getInternalType() != btCollisionObject::CO_COLLISION_OBJECT ||
           !(object.getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT);
}

void MovingObjectsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    // A new object goes to the end of the world's array, so the list stays in its order.
    if (Moves(*object)) movers_.push_back(object);
}

void MovingObjectsWorld::removeCollisionObject(btCollisionObject* object) {
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    Forget(object);
}

void MovingObjectsWorld::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    Forget(body);
}

void MovingObjectsWorld::Forget(btCollisionObject* object) {
    const auto it = std::find(movers_.begin(), movers_.end(), object);
    if (it != movers_.end()) movers_.erase(it);
    // The world fills the gap with its last object, which may be one of ours.
    unsorted_ = true;
}

const std::vector<btCollisionObject*>& MovingObjectsWorld::movers() {
    if (unsorted_) {
        std::sort(movers_.begin(), movers_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        unsorted_ = false;
    }
    return movers_;
}

void MovingObjectsWorld::updateAabbs() {
    if (getForceUpdateAllAabbs()) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // As btCollisionWorld::updateAabbs, which refreshes active objects only; a static
    // object is never active.
    for (btCollisionObject* o : movers()) {
        if (o->isActive()) updateSingleAabb(o);
    }
}

void MovingObjectsWorld::saveKinematicState(btScalar timeStep) {
    // As btDiscreteDynamicsWorld::saveKinematicState, which only looks at rigid bodies.
    for (btCollisionObject* o : movers()) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
            body->saveKinematicState(timeStep);
        }
    }
}

}  // namespace engine::physics_detail
