#pragma once
// Builds game objects from parsed templates and clones live objects. The trees come out
// detached (in no scene, no callbacks run yet); the caller places them in a scene, which
// runs Awake / OnEnable.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ComponentRegistry;
class GameObject;
class Template;

class TemplateBuilder {
public:
    // One tree per root of `t`, Ref fields bound. Empty (logged) on failure.
    static std::vector<std::unique_ptr<GameObject>> Build(const Template& t, const ComponentRegistry& registry);
    // Builds and throws away, collecting every problem of the references (the last step of
    // parsing, which has read each field already).
    static bool Check(const Template& t, const ComponentRegistry& registry, std::vector<std::string>& errors);
    // A copy of `original` and its children with the registered fields of each component.
    static std::unique_ptr<GameObject> Clone(const GameObject& original, const ComponentRegistry& registry);
    // Appends `child` to a detached tree under `parent`.
    static void AttachChild(GameObject& parent, std::unique_ptr<GameObject> child);
};

}  // namespace engine
