#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Every camera component alive, in no particular order: main() looks through these
// instead of walking every object of the loaded scenes. Cameras held by static tables
// (component prototypes) may outlive the list at exit; once it is gone they leave it alone.
constinit bool camerasGone = false;
struct CameraList {
    std::vector<Camera*> all;
    ~CameraList() { camerasGone = true; }
};
std::vector<Camera*>& LiveCameras() {
    static CameraList list;
    return list.all;
}

// Where a camera stands in hierarchy order: the scene (active first, then the objects
// kept across loads), the root's index, each sibling index down to the object, then the
// component's index on it.
void HierarchyKey(const Camera& camera, std::size_t sceneRank, std::vector<std::size_t>& key) {
    key.clear();
    const GameObject& object = camera.gameObject();
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (object.GetComponentAt(i) == &camera) key.push_back(i);
    }
    const Transform* t = &object.transform();
    for (; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
    const Scene* scene = object.scene();
    for (std::size_t i = 0; i < scene->rootCount(); ++i) {
        if (&scene->GetRoot(i)->transform() == t) key.push_back(i);
    }
    key.push_back(sceneRank);
    std::reverse(key.begin(), key.end());
}

}  // namespace

Camera::Camera() {
    if (!camerasGone) LiveCameras().push_back(this);
}

Camera::~Camera() {
    if (!camerasGone) std::erase(LiveCameras(), this);
}

// Clamping avoids a division by zero: near 0.3 with far 0.1 gives far 0.301.
glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    aspect = std::max(aspect, 1e-4f);
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        // For example, size 5 at aspect 1.6 spans 16 m by 10 m.
        const float h = orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect, nearPlane, farPlane);
}

glm::mat4 Camera::ViewMatrix() const {
    // The object looks along +z; OpenGL's eye looks along -z, so z is mirrored.
    const Transform& t = transform();
    // The object's scale is left out, so it cannot stretch the view. A point 5 m ahead ends at z =
    // -5.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

Camera* Camera::main() {
    if (camerasGone) return nullptr;
    const Scene* active = SceneManager::GetActiveScene();
    const Scene* kept = SceneManager::GetDontDestroyOnLoadScene();
    Camera* best = nullptr;
    bool bestTagged = false;
    std::size_t bestRank = 0;
    std::vector<std::size_t> bestKey, key;
    for (Camera* c : LiveCameras()) {
        if (!c->attached() || c->destroyed() || !c->enabled) continue;
        const GameObject& object = c->gameObject();
        if (!object.activeInHierarchy()) continue;
        const Scene* scene = object.scene();
        if (!scene || (scene != active && scene != kept)) continue;
        const std::size_t rank = scene == active ? 0 : 1;
        const bool tagged = c->CompareTag("MainCamera");
        if (best && bestTagged && !tagged) continue;
        if (best && tagged == bestTagged) {
            // Two of the same standing: the one first in hierarchy order.
            if (bestKey.empty()) HierarchyKey(*best, bestRank, bestKey);
            HierarchyKey(*c, rank, key);
            if (!(key < bestKey)) continue;
            bestKey.swap(key);
        } else {
            bestKey.clear();
        }
        best = c;
        bestTagged = tagged;
        bestRank = rank;
    }
    return best;
}

}  // namespace engine
