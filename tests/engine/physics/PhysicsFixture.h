/*
 * Gives tests an engine whose world they can reach directly, builders for spheres and boxes, and a
 * component that turns contacts into text. A test builds its objects, calls Step to advance time,
 * then reads poses or logged lines. The engine owns the world and the fixture holds a plain
 * pointer to it, valid while that world stays plugged in. The log writes into a vector owned by
 * the test, which has to be assigned before the first contact arrives.
 */
#pragma once
// Test helpers: an Engine with a PhysicsWorld plugged in, one fixed step per frame, and
// shorthands for the bodies and colliders the physics tests build.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        auto world = std::make_unique<PhysicsWorld>();
        // Taken before the move, which leaves the unique_ptr empty.
        physics = world.get();
        engine.SetPhysics(std::move(world));
        RegisterPhysicsComponents(engine.components());
    }

    // One frame of exactly one fixed step.
    void Step(int steps = 1) {
        // Step(100) therefore simulates 2 s.
        for (int i = 0; i < steps; ++i) engine.Frame(0.02);
    }

    // Has a Rigidbody, so it falls unless the test turns gravity off or constrains it. The radius
    // and mass are written after the components are added.
    GameObject* Sphere(const std::string& name, const glm::vec3& position, float radius, float mass = 1.0f) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->AddComponent<SphereCollider>()->radius = radius;
        go->AddComponent<Rigidbody>()->mass = mass;
        return go;
    }

    // Adds no Rigidbody, so the box serves as fixed scenery or a trigger; a test that wants to
    // move it adds a body itself.
    GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, bool trigger = false,
                    int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform().SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }

    Engine engine;
    PhysicsWorld* physics = nullptr;
};

// Writes every trigger and collision callback it receives as "Owner.Kind(Other)".
class ContactLog : public Behaviour {
public:
    // Must be set before any callback, as Note uses it without a null check.
    std::vector<std::string>* lines = nullptr;
    std::function<void(ContactLog&, const std::string& kind)> hook;

    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(Collision& c) override { Note("CollisionEnter", c.collider()); }
    void OnCollisionStay(Collision& c) override { Note("CollisionStay", c.collider()); }
    void OnCollisionExit(Collision& c) override { Note("CollisionExit", c.collider()); }

private:
    // The line is added before the hook runs, so a hook can already find it in the list. The hook
    // is optional.
    void Note(const std::string& kind, Collider& other) {
        lines->push_back(gameObject().name() + "." + kind + "(" + other.gameObject().name() + ")");
        if (hook) hook(*this, kind);
    }
};

}  // namespace engine::test
