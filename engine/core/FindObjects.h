#pragma once
// FindObjectOfType / FindObjectsOfType: components of a type anywhere in the loaded scenes
// (the active one, then the objects kept across loads), in hierarchy order. They walk every
// object, so look things up once (in Awake or Start) and keep a Ref.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* scene : {SceneManager::GetActiveScene(), SceneManager::GetDontDestroyOnLoadScene()}) {
        if (!scene) continue;
        for (std::size_t i = 0; i < scene->rootCount(); ++i) {
            if (T* found = scene->GetRoot(i)->template GetComponentInChildren<T>(includeInactive)) return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* scene : {SceneManager::GetActiveScene(), SceneManager::GetDontDestroyOnLoadScene()}) {
        if (!scene) continue;
        for (std::size_t i = 0; i < scene->rootCount(); ++i) {
            scene->GetRoot(i)->template GetComponentsInChildren<T>(out, includeInactive);
        }
    }
    return out;
}

}  // namespace engine
