#pragma once
// Registers the effect components (ParticleSystem, Animator) so that templates and scenes
// can name them and set their fields (formats in data/README.md).
namespace engine {

class ComponentRegistry;

void RegisterEffectsComponents(ComponentRegistry& registry);

// The parts, for registries that want only one of them.
void RegisterParticleSystemFields(ComponentRegistry& registry);
void RegisterAnimatorFields(ComponentRegistry& registry);

}  // namespace engine
