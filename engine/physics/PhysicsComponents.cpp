/*
 * Ties JSON keys to members of the physics components, so the registry can fill a component from
 * data by name. The three collider kinds go through one template, which binds the keys they share
 * and hands the builder back so the caller can chain the kind's own fields. A material is read by
 * a custom function that accepts or rejects the object as a whole.
 */
#include "engine/physics/PhysicsComponents.h"

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// "material": {"friction": 0.6, "bounciness": 0} (either key may be left out).
bool ReadMaterial(PhysicMaterial& out, const nlohmann::json& j, std::string& problem) {
    if (!j.is_object()) {
        problem = fmt::format("expects an object with \"friction\" and \"bounciness\", got {}", field::Describe(j));
        return false;
    }
    // Values are read into a local that starts from the defaults: {"bounciness": 0.3} gives
    // friction 0.6, and a bad key or value leaves `out` as it was.
    PhysicMaterial m;
    for (const auto& [key, value] : j.items()) {
        float* target = key == "friction" ? &m.friction : key == "bounciness" ? &m.bounciness : nullptr;
        if (!target) {
            problem = fmt::format("unknown key \"{}\" (expects \"friction\" and \"bounciness\")", key);
            return false;
        }
        // The type is tested first because get<float>() throws on a string or an object. Zero is
        // accepted and there is no upper limit, so 1.5 passes too.
        if (!value.is_number() || value.get<float>() < 0.0f) {
            problem = fmt::format("\"{}\" expects a number of 0 or more, got {}", key, field::Describe(value));
            return false;
        }
        *target = value.get<float>();
    }
    out = m;
    return true;
}

template <class T>
ComponentTypeBuilder<T> RegisterCollider(ComponentRegistry& registry, std::string name) {
    auto builder = registry.Register<T>(std::move(name));
    builder.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Custom(
            "material", [](T& c, const nlohmann::json& j, std::string& problem) { return ReadMaterial(c.material, j, problem); },
            [](T& copy, const T& original) { copy.material = original.material; });
    return builder;
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("centerOfMass", &Rigidbody::centerOfMass);
    RegisterCollider<SphereCollider>(registry, "SphereCollider").Field("radius", &SphereCollider::radius);
    RegisterCollider<BoxCollider>(registry, "BoxCollider").Field("size", &BoxCollider::size);
    RegisterCollider<MeshCollider>(registry, "MeshCollider")
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles);
}

}  // namespace engine
