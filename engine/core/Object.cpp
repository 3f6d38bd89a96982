/*
 * Creates, destroys and preserves scene objects through static services, and keeps the life record
 * that weak handles read. Instantiate checks for an engine and a usable parent, gets a detached
 * tree from a template or a clone, and gives it to Adopt, which places, poses and activates it.
 * Destroy and DontDestroyOnLoad check their argument and pass the work to the engine's world or
 * scenes. The life record is shared, so it outlasts the object for as long as a handle holds it.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateBuilder.h"

namespace engine {

Object::Object() : life_(std::make_shared<ObjectLife>()) {}
Object::Object(std::shared_ptr<ObjectLife> sharedLife) : life_(std::move(sharedLife)) {}

Object::~Object() {
    // Both flags are set here too, so handles go dead even when an object is freed without
    // Destroy, such as a detached tree that is dropped.
    life_->destroyed = true;
    life_->freed = true;
}

namespace {

Engine* RequireEngine(const char* what) {
    Engine* engine = Engine::Current();
    // The assertion only logs, so callers must still test the returned pointer.
    Log::Assert(engine != nullptr, fmt::format("{}: no Engine is alive", what));
    return engine;
}

bool UsableParent(Transform* parent, const char* what) {
    // A null parent passes: it means a root in the active scene.
    if (parent && parent->destroyed()) {
        Log::Assert(false, fmt::format("{}: the parent \"{}\" is destroyed", what, parent->gameObject().name()));
        return false;
    }
    return true;
}

std::unique_ptr<GameObject> BuildTemplate(const Template& original, Engine& engine) {
    if (original.isScene()) {
        Log::Assert(false, fmt::format("Instantiate: {} is a scene; load it with SceneManager", original.file()));
        return nullptr;
    }
    auto roots = TemplateBuilder::Build(original, engine.components());
    // An empty build becomes null, which Adopt hands back to the caller.
    return roots.empty() ? nullptr : std::move(roots.front());
}

}  // namespace

// Relies on its callers having checked the engine and the parent; only `root` may be null here.
GameObject* Object::Adopt(std::unique_ptr<GameObject> root, Transform* parent, const glm::vec3* position,
                          const glm::quat* rotation) {
    if (!root) return nullptr;
    Engine* engine = Engine::Current();
    if (!parent) {
        // Without a parent, local and world pose are the same, so the pose can be set before the
        // scene takes the tree and wakes its behaviours.
        Transform& t = root->transform();
        if (position) t.SetLocalPosition(*position);
        if (rotation) t.SetLocalRotation(*rotation);
        return engine->scenes().active().Adopt(std::move(root));
    }
    GameObject* raw = root.get();
    TemplateBuilder::AttachChild(parent->gameObject(), std::move(root));
    // World values need the parent link in place first: under an unrotated, unscaled parent at x =
    // 10, a position of x = 12 means a local x of 2.
    if (position) raw->transform().SetPosition(*position);
    if (rotation) raw->transform().SetRotation(*rotation);
    // A parent may itself be detached; its subtree then has no scene and is not registered yet.
    if (raw->scene()) raw->RegisterBehaviours();
    // Comes last so that Awake and OnEnable see the final parent and pose.
    raw->RefreshActive();
    return raw;
}

GameObject* Object::Instantiate(const Template& original, Transform* parent) {
    Engine* engine = RequireEngine("Instantiate");
    // Checked before the build, so a refused call constructs nothing.
    if (!engine || !UsableParent(parent, "Instantiate")) return nullptr;
    return Adopt(BuildTemplate(original, *engine), parent, nullptr, nullptr);
}

GameObject* Object::Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    Engine* engine = RequireEngine("Instantiate");
    if (!engine || !UsableParent(parent, "Instantiate")) return nullptr;
    return Adopt(BuildTemplate(original, *engine), parent, &position, &rotation);
}

GameObject* Object::Instantiate(const std::shared_ptr<const Template>& original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the template is null (it failed to load)");
        return nullptr;
    }
    return Instantiate(*original, parent);
}

GameObject* Object::Instantiate(const std::shared_ptr<const Template>& original, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the template is null (it failed to load)");
        return nullptr;
    }
    return Instantiate(*original, position, rotation, parent);
}

GameObject* Object::Instantiate(const GameObject& original, Transform* parent) {
    Engine* engine = RequireEngine("Instantiate");
    if (!engine || !UsableParent(parent, "Instantiate")) return nullptr;
    return Adopt(TemplateBuilder::Clone(original, engine->components()), parent, nullptr, nullptr);
}

GameObject* Object::Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    Engine* engine = RequireEngine("Instantiate");
    if (!engine || !UsableParent(parent, "Instantiate")) return nullptr;
    return Adopt(TemplateBuilder::Clone(original, engine->components()), parent, &position, &rotation);
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    Engine* engine = RequireEngine("Destroy");
    if (!engine) return;
    // The delay counts from the engine's scaled clock: called at time 20 with a delay of 1.5, it
    // runs out at 21.5.
    engine->world().Destroy(*object, delaySeconds, engine->time().time);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    Engine* engine = RequireEngine("DontDestroyOnLoad");
    if (!engine) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        // A component stands for the game object it sits on; any other kind of object is ignored.
        if (auto* c = dynamic_cast<Component*>(object)) go = &c->gameObject();
    }
    if (go) engine->scenes().DontDestroyOnLoad(*go);
}

}  // namespace engine
