#pragma once
// GameObject: a named node of a scene with an active flag, tag, layer, a Transform and
// components. Owned by its scene (roots) or its parent (children); code keeps Ref handles.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // A detached object, part of no scene yet (templates build their trees this way).
    // Game code uses Create, which places the object in a scene.
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // A new empty object in the active scene, or under `parent`.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    // The first active object, in any loaded scene, at a path of names from a scene root
    // ("GameControl/StartPoint"), or with that name anywhere when the path has no '/'.
    static GameObject* Find(std::string_view path);
    // The first active object with this tag, or null; all of them, in hierarchy order.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Physics layer, 0-31.
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Marks scenery that never moves once built (a level's track): a hint for the renderer,
    // which may batch such objects. Nothing else changes.
    bool isStatic() const { return isStatic_; }
    void SetStatic(bool isStatic) { isStatic_ = isStatic; }

    // The object's own flag, and whether it and all its ancestors are active (and it is in
    // a scene). Behaviours run only while their object is active in the hierarchy.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Changes the own flag; behaviours below get OnEnable/OnDisable (and Awake the first
    // time they become active).
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // The scene that owns the object's root, or null while detached.
    Scene* scene() const;

    // --- Components -------------------------------------------------------------------
    // Adds a new component of type T. For a behaviour on an active object, Awake and
    // OnEnable run before this returns. Null (and an assertion) on a destroyed object.
    template <class T>
    T* AddComponent();
    // Adds a component of a type registered by name (see ComponentRegistry); null if unknown.
    Component* AddComponent(std::string_view typeName);
    // Attaches an already built component (what the template builder and AddComponent use).
    Component* AddComponent(std::unique_ptr<Component> component);
    // Object::Destroy(component): gone for lookups at once, removed at the end of the frame.
    void RemoveComponent(Component* component);

    // The first component of type T (Transform included); destroyed components are skipped.
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;  // appends
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its parents; only active objects unless includeInactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // This object first, then its descendants depth first; only active objects unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;  // appends
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    std::size_t componentCount() const { return components_.size(); }
    // Whether a behaviour here may take trigger or collision callbacks (the engine's own
    // colliders and bodies take none); the physics step skips objects without one.
    bool hasContactListeners() const { return contactListeners_ > 0; }
    Component* GetComponentAt(std::size_t index) const { return components_[index].get(); }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneSet;
    friend class World;
    friend class Object;
    friend class TemplateBuilder;

    // Recomputes activeInHierarchy below this object and brings every behaviour there to
    // the matching state (Awake/OnEnable/OnDisable).
    void RefreshActive();
    void ComputeActive(std::vector<class Behaviour*>& touched);
    // Registers the behaviours of this subtree with the engine once it joins a scene.
    void RegisterBehaviours();

    template <class T>
    static T* Cast(Component* c) {
        if constexpr (std::is_same_v<T, Component>) {
            return c;
        } else {
            return dynamic_cast<T*>(c);
        }
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool isStatic_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Scene* scene_ = nullptr;  // set on roots only; children ask their root
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int contactListeners_ = 0;  // behaviours in components_ that use contact callbacks
};

// --- Template definitions -----------------------------------------------------------------

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from engine::Component");
    static_assert(!std::is_same_v<T, Transform>, "AddComponent<T>: every object already has its Transform");
    auto component = std::make_unique<T>();
    T* raw = component.get();
    return AddComponent(std::move(component)) ? raw : nullptr;
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return const_cast<Transform*>(&transform_);
    } else {
        for (const auto& c : components_) {
            if (c->destroyed()) continue;
            if (T* t = Cast<T>(c.get())) return t;
        }
        return nullptr;
    }
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    if constexpr (std::is_same_v<T, Transform>) {
        out.push_back(const_cast<Transform*>(&transform_));
    } else {
        for (const auto& c : components_) {
            if (c->destroyed()) continue;
            if (T* t = Cast<T>(c.get())) out.push_back(t);
        }
    }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (!includeInactive && !go.activeInHierarchy()) continue;
        if (T* found = go.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (std::size_t i = 0; i < transform_.childCount(); ++i) {
        if (T* found = transform_.GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents(out);
    for (std::size_t i = 0; i < transform_.childCount(); ++i) {
        transform_.GetChild(i)->gameObject().GetComponentsInChildren(out, includeInactive);
    }
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
