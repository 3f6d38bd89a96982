#pragma once
// Registers Rigidbody, SphereCollider, BoxCollider and MeshCollider (and their materials)
// under those names, so templates and scenes can declare them (data/README.md, "Physics").
namespace engine {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
