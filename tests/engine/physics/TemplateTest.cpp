// Physics components declared in template JSON.
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// Both tests feed JSON through Template::Parse with the engine's component registry. The first
// instantiates the template, reads the fields back from the live components, and then steps the
// world to see how the colliders attached. The second expects no template at all, just a logged
// error that leads to the faulty field.
class PhysicsTemplateTest : public PhysicsFixture {};

TEST_F(PhysicsTemplateTest, AWheelTemplateSetsBodyColliderAndMaterial) {
    const char* json = R"({
      "name": "Wheel", "layer": 10,
      "components": [
        {"type": "Rigidbody", "mass": 2.5, "drag": 0.3, "angularDrag": 0.1, "useGravity": false,
         "isKinematic": false, "constraints": 4, "centerOfMass": [0, -0.1, 0]},
        {"type": "SphereCollider", "radius": 0.48, "center": [0, 0.1, 0],
         "material": {"friction": 0.9, "bounciness": 0.2}}
      ],
      "children": [
        {"name": "Sensor", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 3]}]},
        {"name": "Road", "components": [{"type": "MeshCollider", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 1, 2]}]}
      ]
    })";
    auto tmpl = Template::Parse(nlohmann::json::parse(json), "Prefabs/Wheel", engine.components());
    ASSERT_TRUE(tmpl);
    GameObject* go = Object::Instantiate(*tmpl);
    ASSERT_TRUE(go);
    auto* rb = go->GetComponent<Rigidbody>();
    ASSERT_TRUE(rb);
    EXPECT_EQ(rb->mass, 2.5f);
    EXPECT_EQ(rb->drag, 0.3f);
    EXPECT_FALSE(rb->useGravity);
    // The template gives the constraint as the bare number 4, so renumbering the enum would change
    // which axis such a template freezes.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ(rb->centerOfMass, glm::vec3(0, -0.1f, 0));
    auto* sphere = go->GetComponent<SphereCollider>();
    EXPECT_EQ(sphere->radius, 0.48f);
    EXPECT_EQ(sphere->material, (PhysicMaterial{0.9f, 0.2f}));
    auto* sensor = go->transform().Find("Sensor")->gameObject().GetComponent<BoxCollider>();
    EXPECT_TRUE(sensor->isTrigger);
    EXPECT_EQ(sensor->size, glm::vec3(1, 2, 3));
    EXPECT_EQ(go->transform().Find("Road")->gameObject().GetComponent<MeshCollider>()->triangles.size(), 3u);
    // Attachment and the collider count are read after a step. Sensor has no Rigidbody of its own,
    // so its box must belong to the body on its parent. The three colliders are the sphere,
    // Sensor's box and Road's mesh.
    Step();
    EXPECT_EQ(sphere->attachedRigidbody(), rb);
    EXPECT_EQ(sensor->attachedRigidbody(), rb);
    EXPECT_EQ(physics->colliderCount(), 3u);
}

TEST_F(PhysicsTemplateTest, ABadMaterialIsRefusedWithItsProblem) {
    // Capturing has to start before the parse, because the parse itself logs the error.
    LogCapture capture;
    auto tmpl = Template::Parse(
        nlohmann::json::parse(R"({"components": [{"type": "BoxCollider", "material": {"grip": 1}}]})"), "Prefabs/Bad",
        engine.components());
    EXPECT_FALSE(tmpl);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "Prefabs/Bad: (root)/components[0] (BoxCollider): field \"material\" unknown key \"grip\" "
                                 "(expects \"friction\" and \"bounciness\")"))
        << (capture.entries().empty() ? "" : capture.entries()[0].text);
}

}  // namespace
}  // namespace engine::test
