#pragma once
// Registers the render components by name, so templates and scenes can declare cameras,
// lights, meshes, materials, text and sprites (fields in data/README.md "Render components").
namespace engine {

class ComponentRegistry;

void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
