#pragma once
// Content checks of the engine's file kinds: the physics layer matrix, every template and
// scene, materials, meshes and animator controllers.
#include "tools/validate/CheckContext.h"

namespace validate {

// "bundle/physicsLayers" reads as a layer matrix.
void CheckPhysicsLayers(CheckContext& context);
// Every file under Prefabs/, FX/, Fx/ and RankingName/ parses as a template, every file
// under scenes/ as a scene, and the scene the game starts from exists.
void CheckTemplatesAndScenes(CheckContext& context);
// Every file under Materials/, Meshes/ and Animators/ loads as its kind.
void CheckRenderResources(CheckContext& context);

}  // namespace validate
