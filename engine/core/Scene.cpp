/*
 * Owns a scene's root objects, looks them up by index or path, and takes in new roots, which are
 * linked to the scene before their behaviours are registered.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::uint64_t nextSceneSerial = 1;
}  // namespace

Scene::Scene(std::string name, nlohmann::json settings)
    : name_(std::move(name)), serial_(nextSceneSerial++), settings_(std::move(settings)) {}

Scene::~Scene() = default;

GameObject* Scene::GetRoot(std::size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != first || r->destroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        // A root without the rest of the path does not end the search: a later root of the same
        // name is tried too.
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> root) {
    GameObject* raw = root.get();
    raw->transform_.parent_ = nullptr;
    // Scene, parent and root list are set before the calls below, so behaviour callbacks can
    // already find the object through its scene.
    raw->scene_ = this;
    roots_.push_back(std::move(root));
    raw->RegisterBehaviours();
    raw->RefreshActive();
    return raw;
}

}  // namespace engine
