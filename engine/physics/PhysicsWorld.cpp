// PhysicsWorld: keeps Bullet in step with the physics components and turns Bullet's contact
// manifolds into enter / stay / exit callbacks.
//
// Index: records and their Bullet objects (building, rebuilding, removal) · the step
// (sync, forces, simulate, write back) · contacts and callbacks · queries.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/MovingObjectsWorld.h"
#include "engine/physics/detail/Records.h"

namespace engine {

using namespace physics_detail;

namespace {

// Solid contacts closer than this count as touching (metres; Bullet keeps points a little
// apart as well as overlapping ones).
constexpr float kTouchDistance = 0.01f;
// Size of Pair::contacts. GatherContacts still marks a pair as touching for points past the fourth
// but does not store them.
constexpr int kMaxContacts = 4;
// Speeds under which a body may fall asleep after resting two seconds (m/s, rad/s).
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Smallest sphere radius and box half extent handed to Bullet, so a zero size or scale still gives
// a shape with some volume: a box of height 0 gets a half height of 0.0001.
constexpr float kMinExtent = 1e-4f;

btScalar AverageCombine(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Works on magnitudes, so a mirrored (negative) scale counts by its size: (1, -3, 2) gives 3.
float MaxAbs(const glm::vec3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Leaves the scale out, since a btTransform pose is rigid; scale goes into the shapes and the
// collider centres instead.
btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// Sets a transform's world pose as Transform::SetPosition and SetRotation do, keeping the
// parent's inverse pose for the next transform under the same parent.
struct ParentFrame {
    const Transform* parent = nullptr;
    glm::mat4 worldToLocal{1.0f};
    glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};

    void Place(Transform& t, const glm::vec3& position, const glm::quat& rotation) {
        const Transform* p = t.parent();
        if (!p) {
            t.SetLocalPosition(position);
            t.SetLocalRotation(rotation);
            return;
        }
        // The inverse pose is worked out only when the parent differs from the last one. It goes
        // stale if that parent or anything above it moves, so the caller has to start from a fresh
        // ParentFrame then, as WriteBack does.
        if (p != parent) {
            parent = p;
            worldToLocal = p->worldToLocalMatrix();
            inverseRotation = glm::inverse(p->rotation());
        }
        t.SetLocalPosition(glm::vec3(worldToLocal * glm::vec4(position, 1.0f)));
        // World rotation is parent times local, so the local one is the parent's inverse times
        // world: a parent turned 90 degrees about Y and a wanted 120 about Y leave 30.
        t.SetLocalRotation(inverseRotation * rotation);
    }
};

// The user index tells which record type the user pointer holds, so it is checked before the cast.
// Gives null for a static collider and for an object with neither owner tag.
BodyRecord* BodyOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyOwner) return static_cast<BodyRecord*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderOwner) return static_cast<ColliderRecord*>(o->getUserPointer())->body;
    return nullptr;
}

// Pairs Bullet should look at: layers that meet, and only pairs something can happen to.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // A proxy's group is the bit of its own layer and its mask is that layer's matrix row, as
        // given when the object was added. Both directions must agree.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (o0->getUserIndex() == kQuery || o1->getUserIndex() == kQuery) return true;
        const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        // Two solids that forces cannot move have nothing to resolve. With a trigger among them
        // the pair goes on, so a kinematic body can still set off a static trigger.
        if (!trigger && o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) return false;
        if (o0->isStaticObject() && o1->isStaticObject()) return false;
        const BodyRecord* b0 = BodyOf(o0);
        // Parts of one body never meet each other. A null b0 means the first object is a static
        // collider, which shares no body with anything, so the pair passes.
        return !b0 || b0 != BodyOf(o1);
    }
};

}  // namespace

// --- Contacts and events -----------------------------------------------------------------

struct Pair {
    // Made by Key. `pairs` stays sorted by it, which the binary searches in FindOrAdd and FindPair
    // depend on.
    std::uint64_t key = 0;
    ColliderRecord* a = nullptr;  // lower id
    ColliderRecord* b = nullptr;
    bool trigger = false;
    bool touching = false;
    bool entered = false;
    std::int64_t enterEvent = -1;  // index of this step's enter event, -1 when entered earlier
    int contactCount = 0;
    std::array<ContactPoint, kMaxContacts> contacts{};  // seen from a
};

enum class EventKind : std::uint8_t { Enter, Stay, Exit };

// A callback to deliver. The contact points of an enter or stay stay in its pair, which is
// there for as long as both sides are (only then is the event delivered).
struct Event {
    EventKind kind = EventKind::Enter;
    bool trigger = false;
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    int contactCount = 0;
    // Left at zero for triggers and for exits.
    glm::vec3 relativeVelocity{0.0f};  // b's velocity minus a's
};

// Bullet's pools of contact manifolds and pair algorithms. A race keeps far fewer than a
// thousand of either at once (a handful of bodies move among static ones); past the pool
// Bullet takes them from the heap, so the size only decides how much is set aside up front.
namespace {
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}
}  // namespace

struct PhysicsWorld::Impl {
    // The dispatcher and the world are given pointers to members declared above them. Members are
    // built in this order and destroyed in reverse, so keep the order when adding to it.
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    MovingObjectsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    // One shape shared by all bodies that have no solid collider.
    btEmptyShape emptyShape;

    LayerMatrix layers;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // Ids only grow and records are appended, so the list is sorted without any work. Records are
    // held by pointer because components, Bullet user pointers, pairs and events keep their
    // addresses, which must not change when the list grows. A removed record stays until Compact.
    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // in id order
    std::vector<std::unique_ptr<BodyRecord>> bodies;          // in id order
    std::uint32_t nextId = 1;
    std::vector<Pair> pairs;  // by key
    // Pairs first seen in the current step, unsorted until GatherContacts merges them into
    // `pairs`.
    std::vector<Pair> fresh;
    std::vector<Pair> merged;  // scratch for merging fresh pairs into pairs
    std::vector<Event> events;
    // While this or `delivering` is set, removals only mark records and queue exits; no record is
    // erased and no new delivery starts.
    bool inStep = false;
    bool delivering = false;
    std::size_t deliveryIndex = 0;
    // Set by each removal, so that Compact walks the lists only when there is something to erase.
    bool anyRemoved = false;
    float lastDt = 0.02f;
    const World* destroyMarksOf = nullptr;  // the world whose destroy marks were last looked at
    std::uint64_t destroyMarksSeen = 0;

    Impl() {
        world.setGravity(btVector3(0, 0, 0));  // gravity is applied with the forces
        // Bounds are refreshed each step for moving objects only: static scenery and sleeping
        // bodies keep theirs (Sync refreshes those of an object it moves).
        world.setForceUpdateAllAabbs(false);
        // Bullet asks the filter when a pair is about to enter its cache, not at each step. A
        // changed layer, mask or trigger flag therefore takes effect only by removing the object
        // and adding it again, which Build and BuildBody do.
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // These two callbacks are globals of Bullet, so they hold for its other worlds in the
        // process as well.
        gCalculateCombinedFrictionCallback = &AverageCombine;
        gCalculateCombinedRestitutionCallback = &AverageRestitution;
    }

    ~Impl() {
        for (auto& c : colliders) {
            // Bullet's world keeps plain pointers to its objects, so each one has to leave before
            // its record frees it. Clearing the component's links keeps it from reaching a freed
            // record afterwards.
            if (c->object && c->built) world.removeCollisionObject(c->object.get());
            if (c->component) {
                c->component->record_ = nullptr;
                c->component->world_ = nullptr;
            }
        }
        for (auto& b : bodies) {
            if (b->inWorld) world.removeRigidBody(b->body.get());
            if (b->component) {
                b->component->record_ = nullptr;
                b->component->world_ = nullptr;
            }
        }
    }

    // --- Records ---------------------------------------------------------------------------

    BodyRecord* FindBody(const Collider& c) const {
        // Starts at the collider's own object, so the nearest body wins. A Rigidbody that is not
        // registered or is already removed is passed over, and the collider joins the next one up,
        // or becomes static if there is none.
        for (const Transform* t = &c.transform(); t; t = t->parent()) {
            Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
            if (rb && rb->record_ && !rb->record_->removed) return rb->record_;
        }
        return nullptr;
    }

    // Sync takes this snapshot again each step and compares it with the stored one, so a field
    // that should cause a rebuild when game code changes it belongs here. A sphere uses only
    // dims.x.
    ColliderSettings ReadSettings(const Collider& c) const {
        ColliderSettings s;
        s.isTrigger = c.isTrigger;
        s.center = c.center;
        s.material = c.material;
        s.layer = c.gameObject().layer();
        if (c.kind() == Collider::Kind::Sphere) s.dims = glm::vec3(static_cast<const SphereCollider&>(c).radius, 0, 0);
        if (c.kind() == Collider::Kind::Box) s.dims = static_cast<const BoxCollider&>(c).size;
        return s;
    }

    // The collider's shape, built for its settings and world scale; null for an unusable mesh.
    std::unique_ptr<btCollisionShape> MakeShape(ColliderRecord& r) {
        const Collider& c = *r.component;
        const glm::vec3 s = r.scale;
        switch (c.kind()) {
            case Collider::Kind::Sphere:
                // A sphere cannot be stretched, so the largest axis scale counts for all of it:
                // radius 0.5 at scale (1, -3, 2) becomes 1.5.
                return std::make_unique<btSphereShape>(std::max(kMinExtent, r.settings.dims.x * MaxAbs(s)));
            case Collider::Kind::Box: {
                // Component sizes are full edge lengths while Bullet takes half extents: size (2,
                // 1, 4) at scale 1 gives (1, 0.5, 2).
                const glm::vec3 half = glm::max(glm::abs(r.settings.dims * s) * 0.5f, glm::vec3(kMinExtent));
                auto box = std::make_unique<btBoxShape>(ToBt(half));
                // Keeps the collision margin small against a thin box: a smallest half extent of
                // 0.05 gives a margin of 0.01, and from 0.2 upwards it stays at 0.04.
                box->setMargin(std::min(btScalar(0.04), btScalar(std::min({half.x, half.y, half.z}) * 0.2f)));
                return box;
            }
            case Collider::Kind::Mesh: {
                const auto& mesh = static_cast<const MeshCollider&>(c);
                const std::size_t n = mesh.vertices.size();
                bool ok = !mesh.triangles.empty() && mesh.triangles.size() % 3 == 0;
                // Bullet gets these indices as they are, so one outside the vertex list would make
                // it read past the end. Passing this test also means there is at least one vertex,
                // which the address taken below needs.
                for (int i : mesh.triangles) ok = ok && i >= 0 && static_cast<std::size_t>(i) < n;
                if (!ok) {
                    Log::Warnf("MeshCollider on \"{}\": needs three valid vertex indices per triangle; ignored",
                               c.gameObject().name());
                    return nullptr;
                }
                // The scaled vertices and the indices are copied into the record because
                // btTriangleIndexVertexArray only points at them. They have to stay alive and
                // unmoved for as long as the shape is in use.
                r.meshVertices.clear();
                for (const glm::vec3& v : mesh.vertices) r.meshVertices.push_back(ToBt(v * s));
                r.meshIndices = mesh.triangles;
                r.meshData = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(r.meshIndices.size() / 3), r.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                    static_cast<int>(r.meshVertices.size()), &r.meshVertices[0][0], static_cast<int>(sizeof(btVector3)));
                return std::make_unique<btBvhTriangleMeshShape>(r.meshData.get(), true);
            }
        }
        return nullptr;
    }

    // Shape frame of a collider in the world: its object's pose moved to the (scaled) centre.
    static btTransform ShapeFrame(const Collider& c, const glm::vec3& center) {
        const Transform& t = c.transform();
        return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(center)));
    }

    void AddObject(btCollisionObject& o, int layer) {
        world.addCollisionObject(&o, static_cast<int>(LayerBit(layer)), static_cast<int>(layers.Row(layer)));
    }

    // Takes the collider's Bullet parts out of the world (or out of its body's shape).
    void Detach(ColliderRecord& r) {
        // A record that is not built has nothing in the world, so Build can call this first in
        // every case.
        if (!r.built) return;
        r.built = false;
        if (r.object) {
            world.removeCollisionObject(r.object.get());
            r.object.reset();
        }
        if (BodyRecord* b = r.body) {
            auto drop = [&](std::vector<ColliderRecord*>& list) {
                list.erase(std::remove(list.begin(), list.end(), &r), list.end());
            };
            // Asked before the lists change. Only a solid is part of the body's shape, so losing a
            // trigger needs no rebuild of the body.
            const bool wasSolid = std::find(b->solids.begin(), b->solids.end(), &r) != b->solids.end();
            drop(b->solids);
            drop(b->triggers);
            if (wasSolid && !b->removed) BuildBody(*b);  // the old shape must not outlive its parts
        }
        r.body = nullptr;
        r.direct = false;
    }

    // (Re)builds a collider's Bullet parts from its component and puts them in the world.
    void Build(ColliderRecord& r) {
        // Comes before anything is replaced: the old object and the old body shape still point at
        // the old r.shape, and Detach needs the old r.body to find them.
        Detach(r);
        Collider& c = *r.component;
        r.rebuild = false;
        r.settings = ReadSettings(c);
        r.scale = c.transform().lossyScale();
        r.shape = MakeShape(r);
        // Set even when no shape came out. An unusable mesh is then warned about once and not
        // tried again at every step, only when its settings, scale or body change.
        r.built = true;
        BodyRecord* body = FindBody(c);
        const Transform* stop = body ? &body->component->transform() : nullptr;
        r.watch.Capture(c.transform(), stop);
        if (!r.shape) return;
        if (body && c.kind() == Collider::Kind::Mesh) {
            Log::Warnf("MeshCollider on \"{}\": a triangle mesh cannot move with a Rigidbody; ignored",
                       c.gameObject().name());
            r.shape.reset();
            return;
        }
        const btTransform frame = ShapeFrame(c, r.settings.center);
        r.body = body;
        if (body) {
            // The collider's frame as seen from the body's object: with the body at x = 10 and the
            // collider at x = 12, both unrotated, this is x = 2.
            r.relative = PoseOf(body->component->transform()).inverse() * frame;
            // With the same object and no centre offset, `relative` is the identity, so BuildBody
            // may use the shape without a compound around it.
            r.direct = &c.gameObject() == &body->component->gameObject() && r.settings.center == glm::vec3(0.0f);
        }
        if (body && !r.settings.isTrigger) {
            // Solids are kept by id, so the result does not depend on the order of building. The
            // first solid gives the body its material, and a solid's position here doubles as its
            // child number in the compound, which Resolve relies on.
            auto at = std::lower_bound(body->solids.begin(), body->solids.end(), &r,
                                       [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
            body->solids.insert(at, &r);
            BuildBody(*body);
            return;
        }
        // Only static colliders and triggers get a Bullet object of their own; a body's solids
        // live inside the body's shape and returned above.
        r.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *r.object;
        o.setCollisionShape(r.shape.get());
        o.setUserPointer(&r);
        o.setUserIndex(kColliderOwner);
        o.setFriction(r.settings.material.friction);
        o.setRestitution(r.settings.material.bounciness);
        // A body's trigger is kinematic rather than static, because PairFilter turns away two
        // static objects and the trigger would then miss static scenery.
        int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (r.settings.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        if (body) {
            body->triggers.push_back(&r);
            o.setWorldTransform(body->body ? body->ObjectPose() * r.relative : frame);
            // Kept awake because Bullet skips a pair when both of its objects are inactive.
            o.setActivationState(DISABLE_DEACTIVATION);
        } else {
            o.setWorldTransform(frame);
            // Counts as inactive, so its bounds are not refreshed at each step and it does not
            // keep a pair with a sleeping body busy.
            o.setActivationState(ISLAND_SLEEPING);
        }
        AddObject(o, r.settings.layer);
    }

    // (Re)builds a body's shape and mass from its solid colliders and settings.
    void BuildBody(BodyRecord& b) {
        Rigidbody& rb = *b.component;
        const bool first = !b.body;
        // Read before b.centerOfMass is replaced below, since the Bullet body still sits at the
        // old centre of mass. A rebuild keeps Bullet's pose; only the first build starts from the
        // Transform.
        btTransform objectPose = first ? PoseOf(rb.transform()) : b.ObjectPose();
        if (b.inWorld) {
            // The world holds the layer, mask and bounds the body was added with, so it is taken
            // out here and added again at the end.
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        b.shapeDirty = false;
        b.mass = rb.mass;
        b.kinematic = rb.isKinematic;
        b.centerOfMass = rb.centerOfMass;
        b.layer = rb.gameObject().layer();
        b.scale = rb.transform().lossyScale();
        if (!(b.mass > 0.0f)) {
            Log::Warnf("Rigidbody on \"{}\": mass {} must be above zero; using 1", rb.gameObject().name(), b.mass);
            b.mass = 1.0f;
        }
        // Bullet places a body by its centre of mass, so the body's pose is the object's pose
        // times this offset, and shapes shift the other way: with a centre of mass at (0, -0.5,
        // 0), a collider at the object's origin becomes a child at (0, 0.5, 0).
        const btTransform toCom(btQuaternion::getIdentity(), ToBt(b.centerOfMass));
        btCollisionShape* shape = &emptyShape;
        std::unique_ptr<btCompoundShape> compound;
        // The cheap case: one shape already in the right place. It leaves b.compound null, by
        // which Resolve knows to answer with the only solid.
        if (b.solids.size() == 1 && b.solids[0]->direct && b.centerOfMass == glm::vec3(0.0f)) {
            shape = b.solids[0]->shape.get();
        } else if (!b.solids.empty()) {
            compound = std::make_unique<btCompoundShape>();
            for (ColliderRecord* s : b.solids) compound->addChildShape(toCom.inverse() * s->relative, s->shape.get());
            shape = compound.get();
        }
        // Bullet expects mass zero for a kinematic body.
        const btScalar mass = b.kinematic ? btScalar(0) : btScalar(b.mass);
        btVector3 inertia(0, 0, 0);
        // Without solids there is no volume to work an inertia from. The zero left in place is
        // taken by Bullet as infinite, so contacts and torques do not turn such a body.
        if (!b.kinematic && shape != &emptyShape) shape->calculateLocalInertia(mass, inertia);
        if (first) {
            // No motion state is given; WriteBack reads poses straight from the body.
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setUserPointer(&b);
            b.body->setUserIndex(kBodyOwner);
            b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
            // Velocities set on the component before its first step carry over into the new body.
            // A rebuild leaves Bullet's own velocities alone.
            b.body->setLinearVelocity(ToBt(rb.velocity_));
            b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
        } else {
            b.body->setCollisionShape(shape);
            b.body->setMassProps(mass, inertia);
        }
        // The old compound is freed only here, once the body already points at its new shape.
        b.compound = std::move(compound);
        // Drag is applied in ApplyMovesAndForces, so Bullet's own damping has to stay off or it
        // would count twice.
        b.body->setDamping(0, 0);
        int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.body->setCollisionFlags(flags);
        if (b.kinematic) {
            b.body->setActivationState(DISABLE_DEACTIVATION);
        } else if (b.body->getActivationState() == DISABLE_DEACTIVATION) {
            // A plain setActivationState does not leave DISABLE_DEACTIVATION, so a body that turns
            // from kinematic to dynamic has to be forced out of it, or it would never sleep.
            b.body->forceActivationState(ACTIVE_TAG);
        }
        // A Bullet body carries one friction and one restitution, so the solid with the lowest id
        // decides for the whole body.
        const PhysicMaterial material = b.solids.empty() ? PhysicMaterial{} : b.solids[0]->settings.material;
        b.body->setFriction(material.friction);
        b.body->setRestitution(material.bounciness);
        const btTransform pose = objectPose * toCom;
        b.body->setWorldTransform(pose);
        // Bullet derives a kinematic body's velocity from the difference between these two poses;
        // setting both equal keeps a rebuild from looking like a move.
        b.body->setInterpolationWorldTransform(pose);
        b.body->updateInertiaTensor();
        ApplyConstraints(b);
        world.addRigidBody(b.body.get(), static_cast<int>(LayerBit(b.layer)), static_cast<int>(layers.Row(b.layer)));
        b.inWorld = true;
        // Has to follow ApplyConstraints, which wakes the body. A rebuilt body is woken instead,
        // because its new shape or mass may no longer be at rest.
        if (first && rb.sleeping_ && !b.kinematic) {
            b.body->setActivationState(ISLAND_SLEEPING);
        } else if (!first) {
            b.body->activate(true);
        }
        b.written = b.body->getWorldTransform();
        b.watch.Capture(rb.transform(), nullptr);
    }

    // A frozen axis gets factor 0 and a free one 1: constraints of 4 give a linear factor of (1,
    // 0, 1). The body is woken at the end, since an axis set free may let it move again.
    void ApplyConstraints(BodyRecord& b) {
        const int f = b.component->constraints;
        b.constraints = f;
        b.linearFactor = btVector3(f & FreezePositionX ? 0 : 1, f & FreezePositionY ? 0 : 1, f & FreezePositionZ ? 0 : 1);
        b.angularFactor = btVector3(f & FreezeRotationX ? 0 : 1, f & FreezeRotationY ? 0 : 1, f & FreezeRotationZ ? 0 : 1);
        b.body->setLinearFactor(b.linearFactor);
        b.body->setAngularFactor(b.angularFactor);
        b.body->activate(true);
    }

    // Marks the record first, so a second call does nothing. r.component stays set because the
    // queued exit callbacks still name this collider to the other side; the record itself lasts
    // until Compact.
    void RemoveCollider(ColliderRecord& r) {
        if (r.removed) return;
        r.removed = true;
        anyRemoved = true;
        Detach(r);
        if (r.component) {
            r.component->record_ = nullptr;
            r.component->world_ = nullptr;
        }
        QueueExits(&r);
        FlushOutsideStep();
    }

    void RemoveBody(BodyRecord& b) {
        if (b.removed) return;
        b.removed = true;
        anyRemoved = true;
        Rigidbody& rb = *b.component;
        // A body removed before its first step was never built: the component still holds
        // the values it was given.
        if (b.body) {
            // Hands the last state back to the component, which no longer has a Bullet body to
            // ask. A later Add starts from these values.
            rb.velocity_ = ToGlm(b.body->getLinearVelocity());
            rb.angularVelocity_ = ToGlm(b.body->getAngularVelocity());
            rb.sleeping_ = b.body->getActivationState() == ISLAND_SLEEPING;
        }
        rb.record_ = nullptr;
        rb.world_ = nullptr;
        // Its colliders stay; they become static (or join a body further up) at the next step.
        std::vector<ColliderRecord*> members = b.solids;
        members.insert(members.end(), b.triggers.begin(), b.triggers.end());
        if (b.inWorld) world.removeRigidBody(b.body.get());
        b.inWorld = false;
        for (ColliderRecord* c : members) {
            if (c->object) {
                world.removeCollisionObject(c->object.get());
                c->object.reset();
            }
            c->built = false;
            c->body = nullptr;
            c->rebuild = true;
        }
        b.solids.clear();
        b.triggers.clear();
    }

    // Colliders below a new body may now belong to it.
    void ClaimColliders(Rigidbody& rb) {
        for (Collider* c : rb.GetComponentsInChildren<Collider>(true)) {
            if (c->record_) c->record_->rebuild = true;
        }
    }

    void Compact() {
        // Pairs, queued events and the index loops of a step hold record pointers or positions, so
        // erasing waits until neither a step nor a delivery is running.
        if (!anyRemoved || inStep || delivering) return;
        anyRemoved = false;
        std::erase_if(colliders, [](const auto& r) { return r->removed; });
        std::erase_if(bodies, [](const auto& r) { return r->removed; });
    }

    // Outside a step, exits caused by a removal are delivered at once.
    void FlushOutsideStep() {
        // During a step, Step delivers at its end; during a delivery, the running loop reaches the
        // newly queued exits by itself.
        if (inStep || delivering) return;
        Deliver();
        Compact();
    }

    // --- The step ------------------------------------------------------------------------------

    // Components destroyed since the last step leave now (their removal comes at frame end).
    // Nothing can have been destroyed while the engine's count of destroy marks stands still.
    void RemoveDestroyed() {
        const World* marks = Engine::Current() ? &Engine::Current()->world() : nullptr;
        if (marks && marks == destroyMarksOf && marks->destroyMarks() == destroyMarksSeen) return;
        destroyMarksOf = marks;
        if (marks) destroyMarksSeen = marks->destroyMarks();
        // Runs with inStep set, so a removal neither calls game code nor erases records, and
        // walking by index stays valid. The exits go out with this step's other events.
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            ColliderRecord& r = *colliders[i];
            if (!r.removed && r.component->destroyed()) RemoveCollider(r);
        }
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            BodyRecord& b = *bodies[i];
            if (!b.removed && b.component->destroyed()) RemoveBody(b);
        }
    }

    // Brings Bullet up to date with the components. Bodies come first because Build places
    // colliders relative to them and adds solids to their shape; moves and forces come last, when
    // mass, shape and constraints are settled.
    void Sync(float dt) {
        RemoveDestroyed();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            BodyRecord& b = *bodies[i];
            if (b.removed) continue;
            const Rigidbody& rb = *b.component;
            if (!b.body || b.mass != rb.mass || b.kinematic != rb.isKinematic || b.centerOfMass != rb.centerOfMass ||
                b.layer != rb.gameObject().layer()) {
                b.shapeDirty = true;
            }
            // WriteBack captures the watch after its own writes, so a change seen here was made by
            // someone else, such as game code moving the object.
            if (b.body && b.watch.Changed(rb.transform())) {
                if (rb.transform().lossyScale() != b.scale) {
                    // Scale is baked into the shapes and offsets, so each part is marked and built
                    // anew in the collider loop below.
                    for (ColliderRecord* c : b.solids) c->rebuild = true;
                    for (ColliderRecord* c : b.triggers) c->rebuild = true;
                }
                // Goes before BuildBody, which takes the pose of an existing body from Bullet and
                // would otherwise rebuild it at the old place.
                Teleport(b, PoseOf(rb.transform()));
            }
            if (b.shapeDirty) BuildBody(b);
            if (b.constraints != rb.constraints) ApplyConstraints(b);
        }
        // Memory bound: most colliders did not change, and looking costs the loads of their
        // component and object, so those of the records a few places on are asked for early.
        constexpr std::size_t kAhead = 4;
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            if (i + 2 * kAhead < colliders.size()) __builtin_prefetch(colliders[i + 2 * kAhead]->component);
            if (i + kAhead < colliders.size()) {
                const ColliderRecord& soon = *colliders[i + kAhead];
                if (!soon.removed) __builtin_prefetch(&soon.component->gameObject());
            }
            ColliderRecord& r = *colliders[i];
            if (r.removed) continue;
            const Collider& c = *r.component;
            if (!r.built || r.rebuild || !(r.settings == ReadSettings(c))) {
                Build(r);
            } else if (r.watch.Changed(c.transform())) {
                // A full build is needed when the collider has a body, has come under one, or
                // changed scale. A static collider that only moved keeps its shape and just gets a
                // new pose and bounds.
                if (r.body || FindBody(c) || c.transform().lossyScale() != r.scale) {
                    Build(r);
                } else if (r.object) {
                    r.object->setWorldTransform(ShapeFrame(c, r.settings.center));
                    world.updateSingleAabb(r.object.get());
                    r.watch.Capture(c.transform(), nullptr);
                }
            }
        }
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            BodyRecord& b = *bodies[i];
            if (b.removed || !b.body) continue;
            ApplyMovesAndForces(b, dt);
            const btTransform pose = b.ObjectPose();
            for (ColliderRecord* t : b.triggers) {
                // Triggers are Bullet objects apart from the body, so they are carried along here;
                // solids move with the body's shape.
                if (t->object) t->object->setWorldTransform(pose * t->relative);
            }
        }
    }

    // Places the body where its Transform now is (a jump: no sweep, velocity kept).
    void Teleport(BodyRecord& b, const btTransform& objectPose) {
        const btTransform pose = objectPose * btTransform(btQuaternion::getIdentity(), ToBt(b.centerOfMass));
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.body->activate(true);
        world.updateSingleAabb(b.body.get());
        // Marks the pose as known on both sides: WriteBack skips a body still at `written`, and
        // the next Sync does not see the same jump again.
        b.written = pose;
        b.watch.Capture(b.component->transform(), nullptr);
    }

    void ApplyMovesAndForces(BodyRecord& b, float dt) {
        Rigidbody& rb = *b.component;
        btRigidBody& body = *b.body;
        if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
            // Starts from the present pose, so a request for only a position keeps the rotation
            // and the other way round. Each request is used up by one step.
            btTransform target = b.ObjectPose();
            if (rb.hasMovePosition_) target.setOrigin(ToBt(rb.movePosition_));
            if (rb.hasMoveRotation_) target.setRotation(ToBt(rb.moveRotation_));
            rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
            const btTransform pose = target * btTransform(btQuaternion::getIdentity(), ToBt(b.centerOfMass));
            // Bullet gives a kinematic body the velocity of the move from its previous pose
            // (so it pushes what it sweeps into); a dynamic body is placed there.
            body.setWorldTransform(pose);
            if (!b.kinematic) body.setInterpolationWorldTransform(pose);
            body.activate(true);
            world.updateSingleAabb(&body);
        }
        // Sums the four force modes into one change of velocity: with mass 2 and dt 0.02, a force
        // of 100 adds 1 m/s and an impulse of 4 adds 2, so 3 in all.
        const glm::vec3 queued =
            rb.force_ / b.mass * dt + rb.acceleration_ * dt + rb.impulse_ / b.mass + rb.velocityChange_;
        // Cleared before the kinematic return as well, so pushes on a kinematic body do not pile
        // up and fire once it turns dynamic.
        rb.force_ = rb.acceleration_ = rb.impulse_ = rb.velocityChange_ = glm::vec3(0.0f);
        b.approachVelocity = ToGlm(body.getLinearVelocity());
        if (b.kinematic) return;
        if (queued != glm::vec3(0.0f)) body.activate(true);
        // A sleeping body gets no gravity, which would otherwise add speed to it at each step
        // while it rests.
        if (!body.isActive()) return;
        glm::vec3 v = ToGlm(body.getLinearVelocity()) + queued;
        if (rb.useGravity) v += gravity * dt;
        // Drag scales the speed after forces and gravity: 5 at dt 0.02 leaves 0.9 of it. The floor
        // at zero makes a huge drag stop the body instead of reversing it, as 60 would with a
        // factor of -0.2.
        v *= std::max(0.0f, 1.0f - rb.drag * dt);
        glm::vec3 w = ToGlm(body.getAngularVelocity()) * std::max(0.0f, 1.0f - rb.angularDrag * dt);
        // Zeroes the frozen axes, so gravity cannot build up speed along a locked height.
        body.setLinearVelocity(ToBt(v) * b.linearFactor);
        body.setAngularVelocity(ToBt(w) * b.angularFactor);
        // Taken after the forces but before Bullet resolves contacts, because the solver changes
        // the velocity and an impact should report the speed it came in with.
        b.approachVelocity = ToGlm(body.getLinearVelocity());
    }

    void WriteBack() {
        // Bodies side by side under one parent (the loose cubes of a wall) share its inverse
        // pose; it is worked out again after a body with children moved (it may be above).
        ParentFrame frame;
        for (auto& bp : bodies) {
            BodyRecord& b = *bp;
            if (b.removed || !b.body) continue;
            const btTransform& now = b.body->getWorldTransform();
            // An exact comparison on purpose: a body that did not move leaves its Transform
            // untouched, with no rounding from the trip through Bullet.
            if (now.getOrigin() == b.written.getOrigin() && now.getBasis() == b.written.getBasis()) continue;
            b.written = now;
            const btTransform pose = b.ObjectPose();
            Transform& t = b.component->transform();
            frame.Place(t, ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
            if (t.childCount() > 0) frame = ParentFrame{};
            // Captured after the write, or the next Sync would take this move for a teleport.
            b.watch.Capture(t, nullptr);
        }
    }

    // Components go into Bullet, Bullet moves the bodies, and the poses come back before any
    // callback runs, so game code sees the Transforms of the finished step. Callbacks wait until
    // the simulation is over because they may add or remove components.
    void Step(float dt) {
        lastDt = dt;
        inStep = true;
        Sync(dt);
        // Zero substeps makes Bullet advance once by exactly dt, without saving up time or
        // interpolating poses.
        world.stepSimulation(dt, 0, dt);
        WriteBack();
        GatherContacts();
        MakeEvents();
        inStep = false;
        Deliver();
        Compact();
    }

    // --- Contacts and callbacks ------------------------------------------------------------

    ColliderRecord* Resolve(const btCollisionObject* o, int index) const {
        if (o->getUserIndex() == kColliderOwner) return static_cast<ColliderRecord*>(o->getUserPointer());
        if (o->getUserIndex() != kBodyOwner) return nullptr;
        const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
        if (b->solids.empty()) return nullptr;
        // For a compound, Bullet reports the child number, which matches the position in `solids`
        // because BuildBody adds the children in that order. In other cases the first solid
        // answers.
        if (b->compound && index >= 0 && static_cast<std::size_t>(index) < b->solids.size()) return b->solids[index];
        return b->solids[0];
    }

    // The id of a sits from bit 33 up, that of b in bits 1 to 32 and the trigger flag in bit 0:
    // ids 1 and 2 touching as solids give 2^33 + 4, as a trigger one more. Colliders that switch
    // between solid and trigger thus get a new pair, and the old one exits.
    static std::uint64_t Key(const ColliderRecord* a, const ColliderRecord* b, bool trigger) {
        return (std::uint64_t{a->id} << 33) | (std::uint64_t{b->id} << 1) | (trigger ? 1u : 0u);
    }

    // The points of one manifold mostly belong to one pair, so the pair found last is tried first.
    Pair& FindOrAdd(ColliderRecord* x, ColliderRecord* y, bool trigger, Pair*& last) {
        if (x->id > y->id) std::swap(x, y);
        const std::uint64_t key = Key(x, y, trigger);
        if (last && last->key == key) return *last;
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
        if (it != pairs.end() && it->key == key) return *(last = &*it);
        // A plain search, as `fresh` is not sorted yet and holds only this step's new pairs.
        for (Pair& p : fresh) {
            if (p.key == key) return *(last = &p);
        }
        Pair& p = fresh.emplace_back();
        p.key = key;
        p.a = x;
        p.b = y;
        p.trigger = trigger;
        last = nullptr;  // fresh may move when it grows
        return p;
    }

    void GatherContacts() {
        // Only the touch state is reset. `entered` stays from the step before, which is how
        // MakeEvents tells a stay from an enter and notices an exit.
        for (Pair& p : pairs) {
            p.touching = false;
            p.contactCount = 0;
        }
        fresh.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int n = m->getNumContacts();
            if (n == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            const bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
            // A trigger needs real overlap, while solids may be slightly apart: a gap of 0.005
            // counts as touching for two solids but not for a trigger.
            const float limit = trigger ? 0.0f : kTouchDistance;
            Pair* last = nullptr;
            for (int j = 0; j < n; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() > limit) continue;
                ColliderRecord* c0 = Resolve(o0, pt.m_index0);
                ColliderRecord* c1 = Resolve(o1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1 || c0->removed || c1->removed) continue;
                // A trigger event needs a body on at least one side.
                if (trigger && !c0->body && !c1->body) continue;
                Pair& p = FindOrAdd(c0, c1, trigger, last);
                p.touching = true;
                if (p.contactCount < kMaxContacts) {
                    ContactPoint& cp = p.contacts[p.contactCount++];
                    cp.point = ToGlm(pt.getPositionWorldOnB());
                    const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);  // from o1 towards o0
                    // Stored normals point towards a, the lower id. Bullet's points towards o0, so
                    // it is turned round when a is the collider from o1.
                    cp.normal = p.a == c0 ? normal : -normal;
                    cp.separation = pt.getDistance();
                }
            }
        }
        if (!fresh.empty()) {
            // The known pairs are in key order already: only the new ones are sorted, then
            // merged in (into a list kept from step to step, so nothing is allocated).
            const auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
            std::sort(fresh.begin(), fresh.end(), byKey);
            merged.clear();
            merged.reserve(pairs.size() + fresh.size());
            std::merge(pairs.begin(), pairs.end(), fresh.begin(), fresh.end(), std::back_inserter(merged), byKey);
            pairs.swap(merged);
            fresh.clear();
        }
    }

    // Velocity before this step's contacts were resolved (the approach speed of an impact).
    static glm::vec3 VelocityOf(const ColliderRecord* r) {
        return r->body && !r->body->removed ? r->body->approachVelocity : glm::vec3(0.0f);
    }

    // Touching for the first time gives an enter, touching again a stay, and no longer touching an
    // exit, after which the pair is dropped. Kept pairs slide forward in place, so the key order
    // holds.
    void MakeEvents() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            Pair& p = pairs[i];
            if (!p.touching && !p.entered) continue;
            Event& e = events.emplace_back();
            e.trigger = p.trigger;
            e.a = p.a;
            e.b = p.b;
            if (p.touching) {
                e.kind = p.entered ? EventKind::Stay : EventKind::Enter;
                // Remembered so that QueueExits can tell whether this enter has already gone out
                // if a collider is removed during delivery.
                p.enterEvent = p.entered ? -1 : static_cast<std::int64_t>(events.size() - 1);
                p.entered = true;
                e.contactCount = p.trigger ? 0 : p.contactCount;
                if (!p.trigger) e.relativeVelocity = VelocityOf(p.b) - VelocityOf(p.a);
                if (kept != i) pairs[kept] = p;
                ++kept;
            } else {
                e.kind = EventKind::Exit;
            }
        }
        pairs.resize(kept);
    }

    void QueueExits(ColliderRecord* r) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            Pair& p = pairs[i];
            if (p.a != r && p.b != r) {
                pairs[kept++] = p;
                continue;
            }
            // An exit is owed only where the enter was heard. With delivery at event 3, a pair
            // whose enter is event 5 vanishes silently, and Deliver skips that enter; one whose
            // enter was event 2 gets an exit at the end of the list.
            const bool enterDelivered =
                p.enterEvent < 0 || (delivering && static_cast<std::size_t>(p.enterEvent) <= deliveryIndex);
            if (p.entered && enterDelivered) {
                Event& e = events.emplace_back();
                e.kind = EventKind::Exit;
                e.trigger = p.trigger;
                e.a = p.a;
                e.b = p.b;
            }
        }
        pairs.resize(kept);
    }

    // The object whose behaviours hear about this side of a contact.
    static GameObject& Receiver(const ColliderRecord& r, bool trigger) {
        // A trigger's own object hears its events, even under a body. Any other collider reports
        // to the object of its body, so behaviours beside the Rigidbody hear about colliders on
        // its children.
        if (trigger && r.settings.isTrigger) return r.component->gameObject();
        if (r.body && !r.body->removed) return r.body->component->gameObject();
        return r.component->gameObject();
    }

    template <class Call>
    static void DeliverTo(GameObject& go, Call&& call) {
        if (go.destroyed() || !go.activeInHierarchy()) return;
        // The count is fixed at the start, so a component added by a callback waits for the next
        // event; the second test in the loop covers components that a callback took away.
        const std::size_t n = go.componentCount();
        for (std::size_t k = 0; k < n && k < go.componentCount(); ++k) {
            Component* c = go.GetComponentAt(k);
            if (c->destroyed()) continue;
            if (Behaviour* b = c->AsBehaviour()) call(*b);
            if (go.destroyed()) return;
        }
    }

    const Pair* FindPair(std::uint64_t key) const {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
        return it != pairs.end() && it->key == key ? &*it : nullptr;
    }

    void DeliverSide(const Event& e, bool fromA) {
        const ColliderRecord& self = fromA ? *e.a : *e.b;
        const ColliderRecord& other = fromA ? *e.b : *e.a;
        if (self.component->destroyed()) return;
        Collider& otherCollider = *other.component;
        GameObject& go = Receiver(self, e.trigger);
        // Nothing there takes callbacks (a loose cube: its body and collider only).
        if (!go.hasContactListeners()) return;
        if (e.trigger) {
            DeliverTo(go, [&](Behaviour& b) {
                switch (e.kind) {
                    case EventKind::Enter: b.OnTriggerEnter(otherCollider); break;
                    case EventKind::Stay: b.OnTriggerStay(otherCollider); break;
                    case EventKind::Exit: b.OnTriggerExit(otherCollider); break;
                }
            });
            return;
        }
        std::array<ContactPoint, kMaxContacts> contacts{};
        if (e.contactCount > 0) {
            const Pair* pair = FindPair(Key(e.a, e.b, false));
            if (!pair) return;  // cannot happen: an enter or stay is delivered only while its pair is there
            // A copy, since a callback may remove a collider and shift the entries of `pairs`, and
            // because the normals below are changed for one side only.
            contacts = pair->contacts;
        }
        for (int i = 0; i < e.contactCount; ++i) {
            // Stored normals point towards a, so b sees them reversed.
            if (!fromA) contacts[i].normal = -contacts[i].normal;
            contacts[i].thisCollider = self.component;
            contacts[i].otherCollider = other.component;
        }
        // The velocity is the other side's minus the receiver's: when a drives at 10 m/s into a
        // resting b, a is told -10 and b +10. The span views the local array, which ends with this
        // call.
        Collision collision(otherCollider, std::span<const ContactPoint>(contacts.data(), e.contactCount),
                            fromA ? e.relativeVelocity : -e.relativeVelocity);
        DeliverTo(go, [&](Behaviour& b) {
            switch (e.kind) {
                case EventKind::Enter: b.OnCollisionEnter(collision); break;
                case EventKind::Stay: b.OnCollisionStay(collision); break;
                case EventKind::Exit: b.OnCollisionExit(collision); break;
            }
        });
    }

    void Deliver() {
        if (delivering) return;
        delivering = true;
        // The size is read again each time round, so exits queued by a callback are delivered in
        // this same pass.
        for (std::size_t i = 0; i < events.size(); ++i) {
            deliveryIndex = i;
            const Event e = events[i];  // the list may grow while this one is delivered
            // An enter or stay goes out only while both sides are there when it starts; a side that
            // goes during it still gets its exit later, so the other side hears it to the end.
            if (e.kind != EventKind::Exit) {
                if (e.a->removed || e.b->removed || e.a->component->destroyed() || e.b->component->destroyed()) continue;
            }
            DeliverSide(e, true);
            DeliverSide(e, false);
        }
        events.clear();
        // The indices mean nothing once the list is cleared. From here on -1 marks these enters as
        // past, so a later removal does owe an exit.
        for (Pair& p : pairs) p.enterEvent = -1;
        delivering = false;
    }
};

// --- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
    Engine* engine = Engine::Current();
    // The cast gives null when the engine has no physics or another kind of it.
    return engine ? dynamic_cast<PhysicsWorld*>(engine->physics()) : nullptr;
}

void PhysicsWorld::Step(float fixedDeltaTime) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(fixedDeltaTime > 0.0f)) return;
    impl_->Step(fixedDeltaTime);
}

const LayerMatrix& PhysicsWorld::layers() const { return impl_->layers; }

void PhysicsWorld::SetLayers(const LayerMatrix& layers) {
    impl_->layers = layers;
    // Bullet stores each object's mask when it is added, so everything is marked to be added
    // again. The new matrix takes effect for contacts at the next step.
    for (auto& c : impl_->colliders) c->rebuild = true;
    for (auto& b : impl_->bodies) b->shapeDirty = true;
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(const glm::vec3& gravity) { impl_->gravity = gravity; }

std::size_t PhysicsWorld::colliderCount() const {
    // Removed records can linger until Compact, so the list's size would count too many.
    return static_cast<std::size_t>(std::count_if(impl_->colliders.begin(), impl_->colliders.end(),
                                                  [](const auto& r) { return !r->removed; }));
}
std::size_t PhysicsWorld::bodyCount() const {
    return static_cast<std::size_t>(
        std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& r) { return !r->removed; }));
}

void PhysicsWorld::Add(Collider& collider) {
    // A collider that already has a record is left alone. Otherwise only the record is made here;
    // Sync builds the Bullet parts in the next step, and queries find the collider from then on.
    if (collider.record_) return;
    auto r = std::make_unique<ColliderRecord>();
    r->component = &collider;
    r->id = impl_->nextId++;
    collider.record_ = r.get();
    collider.world_ = this;
    impl_->colliders.push_back(std::move(r));
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ == this && collider.record_) impl_->RemoveCollider(*collider.record_);
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.record_) return;
    auto r = std::make_unique<BodyRecord>();
    r->component = &body;
    r->id = impl_->nextId++;
    body.record_ = r.get();
    body.world_ = this;
    impl_->bodies.push_back(std::move(r));
    // Colliders below that were static, or belonged to a body further up, look for their body
    // again in the next step.
    impl_->ClaimColliders(body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    if (body.world_ != this || !body.record_) return;
    impl_->RemoveBody(*body.record_);
    impl_->Compact();
}

// --- Queries -------------------------------------------------------------------------------

std::size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& out,
                                        LayerMask mask, ColliderFilter filter) {
    struct Callback final : btCollisionWorld::ContactResultCallback {
        const Impl* impl = nullptr;
        const btCollisionObject* query = nullptr;
        LayerMask mask = 0;
        ColliderFilter filter;
        std::vector<Collider*>* out = nullptr;
        std::size_t start = 0;
        bool Keeps(const ColliderRecord& r) const { return !r.removed && filter.Keeps(*r.component); }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!(static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask)) return false;
            if (!filter.keep) return true;
            // The shape test is skipped for an object none of whose colliders the filter keeps.
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o->getUserIndex() == kColliderOwner) return Keeps(*static_cast<const ColliderRecord*>(o->getUserPointer()));
            if (o->getUserIndex() != kBodyOwner) return true;
            const auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
            // A body is tested as a whole if the filter keeps at least one of its solids;
            // addSingleResult then drops the hits on the others.
            return std::any_of(b->solids.begin(), b->solids.end(), [&](const ColliderRecord* r) { return Keeps(*r); });
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet also reports points with a small gap, which are not overlaps.
            if (cp.getDistance() > 0) return 0;
            // Bullet may hand over the two objects in either order, so the query is recognised by
            // address and the index of the other side is used.
            const bool firstIsQuery = w0->getCollisionObject() == query;
            ColliderRecord* r = impl->Resolve(firstIsQuery ? w1->getCollisionObject() : w0->getCollisionObject(),
                                              firstIsQuery ? index1 : index0);
            if (!r || !Keeps(*r)) return 0;
            // One collider can give several points but is listed once. The search begins at
            // `start`, so entries the caller already had in `out` neither hide a collider nor
            // count.
            if (std::find(out->begin() + static_cast<std::ptrdiff_t>(start), out->end(), r->component) == out->end()) {
                out->push_back(r->component);
            }
            return 0;
        }
    };
    const std::size_t before = out.size();
    if (!(radius > 0.0f)) return 0;
    btSphereShape sphere(radius);
    // Lives only for this call and is never added to the world.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Callback cb;
    cb.impl = impl_.get();
    cb.query = &query;
    cb.mask = mask;
    cb.filter = filter;
    cb.out = &out;
    cb.start = before;
    impl_->world.contactTest(&query, cb);
    return out.size() - before;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, bool hitTriggers) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    // Bounds the default of 1e30, whose square would overflow a float inside Bullet's ray
    // arithmetic.
    const float reach = std::min(maxDistance, 1e6f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction / length * reach);
    struct Callback final : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
        LayerMask mask = 0;
        bool hitTriggers = true;
        int child = -1;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!(static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask)) return false;
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return hitTriggers || o->hasContactResponse();
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a compound this is the child number, which Resolve needs. Bullet passes only
            // hits nearer than the best so far, so the value kept last belongs to the final hit.
            child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    };
    Callback cb(from, to);
    cb.mask = mask;
    cb.hitTriggers = hitTriggers;
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    ColliderRecord* r = impl_->Resolve(cb.m_collisionObject, cb.child);
    if (!r || r->removed) return false;
    hit.collider = r->component;
    hit.rigidbody = r->body && !r->body->removed ? r->body->component : nullptr;
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // The fraction is of the ray actually cast, so it is multiplied by `reach`, not maxDistance:
    // 0.25 of a 100 m ray is 25 m.
    hit.distance = cb.m_closestHitFraction * reach;
    return true;
}

}  // namespace engine
