// The physics world's Bullet world, which passes over static scenery in its per-step loops,
// moves everything exactly as Bullet's own world does: boxes tumbling onto static blocks,
// a kinematic pusher, and objects added and removed on the way.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/detail/MovingObjectsWorld.h"

namespace engine::physics_detail {
namespace {

// One Bullet world with its parts; `World` is btDiscreteDynamicsWorld or ours.
template <class World>
struct Scene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Built from the four members above, so those must be declared first. Shapes and objects are
    // declared after the world and are therefore destroyed before it, which is why the destructor
    // has to take the objects out by hand.
    World world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape block{btVector3(1.0f, 0.25f, 1.0f)};
    btBoxShape cube{btVector3(0.2f, 0.2f, 0.2f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* kinematic = nullptr;  // moved by hand along +x each step

    Scene() {
        // Makes Bullet refresh bounding boxes for active objects alone, so sleeping scenery is
        // passed over in the plain world too.
        world.setForceUpdateAllAabbs(false);
        for (int i = 0; i < 40; ++i) AddStatic(i);
        for (int i = 0; i < 30; ++i) AddCube(i);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &block);
        auto pusher = std::make_unique<btRigidBody>(info);
        pusher->setCollisionFlags(pusher->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // The pusher is moved by writing its transform, so it must not be put to sleep between
        // moves.
        pusher->setActivationState(DISABLE_DEACTIVATION);
        pusher->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-6, 1.2f, 0)));
        world.addRigidBody(pusher.get());
        kinematic = pusher.get();
        bodies.push_back(std::move(pusher));
    }

    void AddStatic(int i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&block);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Scenery starts asleep, so it does not count as active in Bullet's loops.
        o->setActivationState(ISLAND_SLEEPING);
        // Eight columns 2 m apart, with each further row 0.1 higher and 2 m along z. For i = 13
        // the block is at (2, 0.1, 2), turned by 1.3 rad about y.
        o->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.1f * float(i)),
                                         btVector3(float(i % 8) * 2.0f - 8.0f, float(i / 8) * 0.1f, float(i / 8) * 2.0f)));
        // Group 1 and mask -1 are Bullet's default group and its all-groups mask. The object is a
        // plain btCollisionObject, not a rigid body, and the last check in this file relies on
        // that difference.
        world.addCollisionObject(o.get(), 1, -1);
        statics.push_back(std::move(o));
    }

    void AddCube(int i) {
        btVector3 inertia;
        // Needed for tumbling: Bullet gives a body with zero local inertia no rotational response
        // to contacts.
        cube.calculateLocalInertia(0.15f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(0.15f, nullptr, &cube, inertia);
        auto b = std::make_unique<btRigidBody>(info);
        b->setWorldTransform(btTransform(btQuaternion(btVector3(1, 0, 0), 0.3f * float(i)),
                                         btVector3(float(i % 5) * 0.45f - 1.0f, 1.0f + float(i / 5) * 0.45f, 1.0f)));
        // Both speeds, linear and angular, must stay below 0.1 for a while before a cube may
        // sleep.
        b->setSleepingThresholds(0.1f, 0.1f);
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }

    // The world keeps a raw pointer, so the object leaves the world before erase destroys it.
    void Remove(std::vector<std::unique_ptr<btCollisionObject>>& list, std::size_t i) {
        world.removeCollisionObject(list[i].get());
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }

    void Run() {
        for (int step = 0; step < 300; ++step) {
            // Covers 0.05 per step, or 15 m over the run, from x = -6 to x = 9.
            kinematic->getWorldTransform().getOrigin() += btVector3(0.05f, 0, 0);
            if (step == 60) {
                Remove(statics, 3);  // a static leaves: the world fills its slot with its last object
                // Index 4 is a cube, because the pusher was added after the first 30 cubes.
                world.removeRigidBody(bodies[4].get());
                bodies.erase(bodies.begin() + 4);
            }
            if (step == 90) {
                // The removed block returns to its old place in the scene but at the end of the
                // world's object array, followed by two new cubes at y = 1 + 6 * 0.45 = 3.7.
                AddStatic(3);
                AddCube(30);
                AddCube(31);
            }
            if (step == 150) Remove(statics, 0);
            // With a maximum of 0 substeps Bullet takes the time passed in as a single step, so
            // each call advances exactly 0.02 s with no interpolation.
            world.stepSimulation(0.02f, 0, 0.02f);
        }
    }

    // Every body's pose, velocities and sleep state.
    std::vector<float> State() const {
        // 14 floats per body: position at 0 to 2, rotation at 3 to 6, linear velocity at 7 to 9,
        // angular velocity at 10 to 12 and activation state at 13. The test below indexes with
        // these offsets.
        std::vector<float> out;
        for (const auto& b : bodies) {
            const btTransform& t = b->getWorldTransform();
            const btQuaternion q = t.getRotation();
            const btVector3 v = b->getLinearVelocity();
            const btVector3 w = b->getAngularVelocity();
            out.insert(out.end(), {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(), q.z(), q.w(),
                                   v.x(), v.y(), v.z(), w.x(), w.y(), w.z(), float(b->getActivationState())});
        }
        return out;
    }

    // Bullet's world touches its remaining objects when it is destroyed, and by then the vectors
    // that own them are gone, so everything is removed here first.
    ~Scene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
};

TEST(MovingObjectsWorldTest, MovesEverythingBitForBitAsBulletsOwnWorld) {
    auto plain = std::make_unique<Scene<btDiscreteDynamicsWorld>>();
    auto ours = std::make_unique<Scene<MovingObjectsWorld>>();
    plain->Run();
    ours->Run();
    const std::vector<float> expected = plain->State();
    const std::vector<float> got = ours->State();
    ASSERT_EQ(expected.size(), got.size());
    EXPECT_EQ(std::memcmp(expected.data(), got.data(), expected.size() * sizeof(float)), 0);
    // The scene did something: cubes moved off their starting spots and some fell asleep.
    int moved = 0;
    int asleep = 0;
    for (std::size_t b = 0; b < ours->bodies.size(); ++b) {
        // The pusher is found by pointer because erasing a cube before it shifted its index.
        if (ours->bodies[b].get() == ours->kinematic) continue;
        // The lowest cubes start at y = 1, so a height below 0.9 means that the cube fell.
        moved += got[b * 14 + 1] < 0.9f ? 1 : 0;
        asleep += got[b * 14 + 13] == float(ISLAND_SLEEPING) ? 1 : 0;
    }
    EXPECT_GT(moved, 10);
    EXPECT_GT(asleep, 0);
}

TEST(MovingObjectsWorldTest, ListsTheMovingObjectsInTheWorldsOrder) {
    Scene<MovingObjectsWorld> scene;
    // The pusher was added last, at index 70, so it moves into slot 0 and a list kept in order of
    // insertion would now be wrong. The next removal likewise puts the last cube into the freed
    // slot.
    scene.Remove(scene.statics, 0);
    scene.world.removeRigidBody(scene.bodies[2].get());
    scene.bodies.erase(scene.bodies.begin() + 2);
    scene.AddCube(40);
    const auto& movers = scene.world.movers();
    // 30 cubes and the pusher, less one removed and plus one added, make 31.
    ASSERT_EQ(movers.size(), scene.bodies.size());
    for (std::size_t i = 1; i < movers.size(); ++i) {
        // Strictly rising indices also rule out duplicates.
        EXPECT_LT(movers[i - 1]->getWorldArrayIndex(), movers[i]->getWorldArrayIndex());
    }
    for (const btCollisionObject* o : movers) EXPECT_FALSE(o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT);
}

}  // namespace
}  // namespace engine::physics_detail
