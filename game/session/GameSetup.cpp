/*
 * Provides the steps a run is assembled from: filling the engine's component registry, building a
 * physics world with its layer matrix, and loading the first scene. The functions share no state
 * and don't call one another, so the caller decides their order. The two that can fail return null
 * or false and write a message to the caller's string, which they leave untouched on success.
 */
#include "game/session/GameSetup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/effects/EffectsComponents.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/demo/DemoBehaviours.h"
#include "engine/resources/Resources.h"
#include "game/GameComponents.h"

namespace session {

void RegisterAllComponents(engine::Engine& engine) {
    engine::RegisterPhysicsComponents(engine.components());
    engine::RegisterAudioComponents(engine.components());
    engine::RegisterEffectsComponents(engine.components());
    engine::RegisterRenderComponents(engine.components());
    engine::RegisterDemoComponents(engine.components());
    game::RegisterGameComponents(engine.components());
}

std::unique_ptr<engine::PhysicsWorld> MakePhysicsWorld(std::string& problem) {
    constexpr const char* kLayersResource = "bundle/physicsLayers";
    auto asset = engine::Resources::Load<engine::JsonAsset>(kLayersResource);
    engine::LayerMatrix layers;
    const std::string file =
        engine::Resources::Locate(kLayersResource, engine::ResourceTraits<engine::JsonAsset>::Extensions()).string();
    // The null test comes first, so a resource that did not load is never dereferenced. The world
    // is created only after this check, so no caller gets one without its layers.
    if (!asset || !layers.Read(asset->json, file)) {
        problem = std::string("cannot use the physics layers '") + kLayersResource + "' (see the log above)";
        return nullptr;
    }
    auto world = std::make_unique<engine::PhysicsWorld>();
    world->SetLayers(layers);
    return world;
}

bool LoadStartScenes(std::string& problem) {
    if (engine::SceneManager::LoadScene(kStartScene)) return true;
    problem = "cannot load the start scene 'scenes/" + std::string(kStartScene) + "' from " +
              engine::Resources::Root().string() + " (see the log above)";
    return false;
}

}  // namespace session
