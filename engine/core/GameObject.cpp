/*
 * Builds and searches the object tree, and keeps active state and behaviour registration in step
 * with it. A parent's transform or a scene owns each created object, so the raw pointers handed
 * out are non-owning. Active state is cached per object: a change recomputes the affected subtree
 * first and only then lets the touched behaviours react. Behaviours are registered with the
 * engine's world once their root belongs to a scene.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(life(), *this) {}

GameObject::~GameObject() {
    // Children first (their components may still look at this object), then components
    // in reverse order of adding.
    transform_.children_.clear();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Log::Assert(false, "GameObject::Create: no Engine is alive");
        return nullptr;
    }
    if (parent && parent->destroyed()) {
        Log::Assert(false, fmt::format("GameObject::Create(\"{}\"): the parent is destroyed", name));
        return nullptr;
    }
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    if (parent) {
        // The link must be set before scene() and RefreshActive run, as both go through it.
        // Without it the object would pass for a root with no scene and stay inactive.
        raw->transform_.parent_ = parent;
        parent->children_.push_back(std::move(object));
        if (raw->scene()) raw->RegisterBehaviours();
        raw->RefreshActive();
    } else {
        engine->scenes().active().Adopt(std::move(object));
    }
    return raw;
}

namespace {

// Depth-first, parent before children. An inactive object hides its whole subtree, so nothing
// below it needs testing.
GameObject* FindIn(GameObject& object, std::string_view name) {
    if (!object.activeInHierarchy() || object.destroyed()) return nullptr;
    if (object.name() == name) return &object;
    Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        if (GameObject* found = FindIn(t.GetChild(i)->gameObject(), name)) return found;
    }
    return nullptr;
}

GameObject* FirstTagged(GameObject& object, std::string_view tag) {
    if (!object.activeInHierarchy() || object.destroyed()) return nullptr;
    if (object.CompareTag(tag)) return &object;
    Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        if (GameObject* found = FirstTagged(t.GetChild(i)->gameObject(), tag)) return found;
    }
    return nullptr;
}

void CollectTagged(GameObject& object, std::string_view tag, std::vector<GameObject*>& out) {
    if (!object.activeInHierarchy() || object.destroyed()) return;
    if (object.CompareTag(tag)) out.push_back(&object);
    Transform& t = object.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) CollectTagged(t.GetChild(i)->gameObject(), tag, out);
}

// The active scene, then the kept objects' scene (nulls while no engine is alive).
std::array<Scene*, 2> LoadedScenes() {
    Engine* engine = Engine::Current();
    if (!engine) return {nullptr, nullptr};
    return {&engine->scenes().active(), &engine->scenes().persistent()};
}

}  // namespace

GameObject* GameObject::Find(std::string_view path) {
    for (Scene* scene : LoadedScenes()) {
        if (!scene) continue;
        if (path.find('/') != std::string_view::npos) {
            GameObject* found = scene->Find(path);
            // An inactive or destroyed hit counts as no match for this scene, and the search moves
            // on to the next one.
            if (found && found->activeInHierarchy() && !found->destroyed()) return found;
            continue;
        }
        for (std::size_t i = 0; i < scene->rootCount(); ++i) {
            if (GameObject* found = FindIn(*scene->GetRoot(i), path)) return found;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (Scene* scene : LoadedScenes()) {
        if (!scene) continue;
        for (std::size_t i = 0; i < scene->rootCount(); ++i) {
            if (GameObject* found = FirstTagged(*scene->GetRoot(i), tag)) return found;
        }
    }
    return nullptr;
}

// Results follow hierarchy order within each scene. The list is empty when nothing matches or no
// engine is alive.
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* scene : LoadedScenes()) {
        if (!scene) continue;
        for (std::size_t i = 0; i < scene->rootCount(); ++i) CollectTagged(*scene->GetRoot(i), tag, out);
    }
    return out;
}

void GameObject::SetLayer(int layer) {
    // A rejected value leaves the previous layer in place: SetLayer(32) asserts and changes
    // nothing.
    if (layer < 0 || layer > 31) {
        Log::Assert(false, fmt::format("SetLayer({}) on \"{}\": layers are 0-31", layer, name_));
        return;
    }
    layer_ = layer;
}

// Only the root's scene_ counts, so a child's scene is found by climbing and moving a root carries
// its subtree along. The result is null while the root is in no scene.
Scene* GameObject::scene() const {
    const GameObject* root = this;
    while (root->transform_.parent_) root = &root->transform_.parent_->gameObject();
    return root->scene_;
}

void GameObject::SetActive(bool active) {
    // Compares the object's own flag, not its effective state. Switching on a child under an
    // inactive parent still records the flag, but ComputeActive then finds no change and no
    // behaviour is touched; the child becomes active when the parent does.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

// Updates the cached activeInHierarchy_ from the top down and gathers the behaviours of each
// object that changed. It runs no callbacks itself, so children_ and components_ cannot change
// during the walk.
void GameObject::ComputeActive(std::vector<Behaviour*>& touched) {
    const Transform* parent = transform_.parent_;
    // Reads the parent's cached flag, which must already be up to date; recursing after the
    // assignment below ensures that. A root counts as active only once it has a scene.
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : scene_ != nullptr;
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;  // nothing below changes either
    activeInHierarchy_ = now;
    for (const auto& c : components_) {
        if (Behaviour* b = c->AsBehaviour()) touched.push_back(b);
    }
    for (const auto& child : transform_.children_) child->ComputeActive(touched);
}

void GameObject::RefreshActive() {
    ScratchList scratch;
    ComputeActive(scratch.list());
    // Callbacks may change the hierarchy again; SyncLifecycle reads the state as it is then.
    auto& list = scratch.list();
    // Indexing and rereading the size keep the loop valid even if the list grows.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->SyncLifecycle();
}

void GameObject::RegisterBehaviours() {
    Engine* engine = Engine::Current();
    if (!engine) return;
    for (const auto& c : components_) {
        Behaviour* b = c->AsBehaviour();
        // The registered_ test lets this run over a subtree in which some behaviours are already
        // registered.
        if (b && !b->registered_) engine->world().Register(*b);
    }
    for (const auto& child : transform_.children_) child->RegisterBehaviours();
}

// Takes ownership in every case: on a destroyed object the component is freed on return and the
// caller gets null.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (destroyed()) {
        Log::Assert(false, fmt::format("AddComponent on \"{}\", which is destroyed", name_));
        return nullptr;
    }
    Component* raw = component.get();
    // The back pointer has to be in place before SyncLifecycle, whose callbacks may ask for the
    // owning object.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (Behaviour* b = raw->AsBehaviour()) {
        if (b->usesContactCallbacks_) ++contactListeners_;
        // With no scene yet, registration is left to a later RegisterBehaviours call on the tree.
        if (scene()) {
            if (Engine* engine = Engine::Current()) engine->world().Register(*b);
        }
        b->SyncLifecycle();
    }
    return raw;
}

void GameObject::RemoveComponent(Component* component) {
    if (!component) return;
    if (&component->gameObject() != this) {
        Log::Assert(false, fmt::format("RemoveComponent on \"{}\": the component belongs to \"{}\"", name_,
                                       component->gameObject().name()));
        return;
    }
    // components_ is not edited here; removal is handed to Object::Destroy.
    Object::Destroy(component);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    Engine* engine = Engine::Current();
    // A missing engine and an unknown name both end in a null type, so they share the error below.
    const ComponentType* type = engine ? engine->components().Find(typeName) : nullptr;
    if (!type) {
        Log::Errorf("AddComponent(\"{}\") on \"{}\": no component type of that name is registered", typeName, name_);
        return nullptr;
    }
    // Going through the owning overload gives components created by name the same registration and
    // lifecycle steps.
    return AddComponent(type->Create());
}

}  // namespace engine
