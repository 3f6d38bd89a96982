#pragma once
// What the glider pickup and the glide ramp share: hiding and showing a pickup's look,
// making the glider model (or a stand-in when its template is missing), the player's boost
// effect on the name tag, and the animator flags that end both.
#include <memory>
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine

namespace game {

class WheelControl;

// Enables or disables the first renderer (mesh, sprite or particle) found on `root` or its
// active descendants, depth first. False when there is none.
bool SetFirstRendererEnabled(engine::GameObject& root, bool enabled);

// The first descendant of `root` (depth first, inactive ones included) named `name`.
engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name);

// A glider from the template at `path` (loaded into `cache` on first use) under `parent`,
// or, without a parent, as a free object at `position`. When the template cannot be loaded
// an empty stand-in takes its place, so a glide still runs and ends as usual.
engine::GameObject* MakeGlider(std::shared_ptr<const engine::Template>& cache, std::string_view path,
                               engine::Transform* parent, const glm::vec3& position = glm::vec3(0.0f));

// The boost effect (AssetPrefabsManager's perfectWheelEff) on the player's name tag at its
// origin, when `wheel` is the player's wheel; otherwise, or when the template or the tag
// is missing (logged), null. `element` names the caller in logs.
engine::GameObject* MakePlayerBoostEffect(const WheelControl* wheel, std::string_view element);

// Sets the animator boolean `name` to true on the first animator of `root` or its
// descendants (inactive ones included); nothing when there is none.
void SetAnimatorBool(engine::GameObject* root, std::string_view name);

}  // namespace game
