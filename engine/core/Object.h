#pragma once
// Base of everything a scene holds (game objects and components): the destroyed state that
// weak handles read, and the static object services (Instantiate, Destroy, DontDestroyOnLoad).
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Template;
class Transform;
template <class T>
class Ref;

// Shared between an object and the handles that point at it. `destroyed` is set the moment
// Destroy is called; `freed` once the memory is gone (at the end of that frame).
struct ObjectLife {
    bool destroyed = false;
    bool freed = false;
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True from the moment Destroy is called on this object (or an ancestor of it).
    bool destroyed() const { return life_->destroyed; }
    const std::shared_ptr<ObjectLife>& life() const { return life_; }

    // --- Instantiate -----------------------------------------------------------------
    // Builds a copy of a template (or of a live object and its children) in the active
    // scene, or under `parent`. Awake and OnEnable of the new behaviours run before these
    // return; Start runs before their first Update. Null (logged) on failure.
    // Without a pose the copy keeps the original's local pose (relative to `parent`);
    // with one, `position` and `rotation` are world values.
    static GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
    static GameObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent = nullptr);
    static GameObject* Instantiate(const std::shared_ptr<const Template>& original, Transform* parent = nullptr);
    static GameObject* Instantiate(const std::shared_ptr<const Template>& original, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent = nullptr);

    // --- Destroy ---------------------------------------------------------------------
    // Destroys a game object (with its children) or a component. With no delay the object
    // reports itself destroyed at once (handles test false, no more callbacks) and is
    // removed at the end of the frame, after LateUpdate: OnDisable, then OnDestroy, then
    // freed. With a delay (scaled seconds) that happens at the end of the frame in which
    // the delay has run out. Null is ignored.
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    template <class T>
    static void Destroy(const Ref<T>& object, float delaySeconds = 0.0f) {
        Destroy(static_cast<Object*>(object.get()), delaySeconds);
    }

    // Keeps a root game object (or the object of a component) when another scene loads.
    static void DontDestroyOnLoad(Object* object);

protected:
    Object();
    // Shares another object's life (a Transform lives and dies with its game object).
    explicit Object(std::shared_ptr<ObjectLife> sharedLife);

private:
    // Places a freshly built detached tree in the active scene or under `parent`, poses it
    // (world values), then runs Awake / OnEnable.
    static GameObject* Adopt(std::unique_ptr<GameObject> root, Transform* parent, const glm::vec3* position,
                             const glm::quat* rotation);

    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
