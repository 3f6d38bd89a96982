#pragma once
// Component: a part attached to one game object (behaviours, and the built-in parts such as
// rigid bodies, colliders and renderers). Created by GameObject::AddComponent or a template.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    // The object this component is attached to (valid for the component's whole life).
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Shorthands for the same calls on gameObject() (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Non-null for behaviours; lets the engine find them without a dynamic_cast.
    virtual Behaviour* AsBehaviour() { return nullptr; }

protected:
    Component() = default;
    // False until AddComponent has attached it (a component just made by its factory).
    bool attached() const { return gameObject_ != nullptr; }
    // A Transform: shares its object's life and belongs to it from the start.
    Component(std::shared_ptr<ObjectLife> sharedLife, GameObject& owner)
        : Object(std::move(sharedLife)), gameObject_(&owner) {}

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

}  // namespace engine
