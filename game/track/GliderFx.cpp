/*
 * Stateless helpers that search an object tree, build the glider and boost effect, and switch on
 * their closing animation. Both tree searches go depth first, but the renderer search skips
 * inactive branches while the name search enters them. The two makers return objects the caller
 * owns and must destroy; the only thing kept between calls is the template cache, which the caller
 * holds.
 */
#include "game/track/GliderFx.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/effects/Animator.h"
#include "engine/render/Billboard.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "game/race/AssetPrefabsManager.h"
#include "game/race/GameControl.h"
#include "game/wheels/WheelControl.h"
#include "game/wheels/WheelPlayer.h"

namespace game {

namespace {

// The `enabled` flag of the first renderer among the object's components, or null.
bool* RendererFlag(engine::GameObject& go) {
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        engine::Component* c = go.GetComponentAt(i);
        if (!c || c->destroyed()) continue;
        // Component order decides, not renderer type: a sprite listed before a mesh is the one
        // returned.
        if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(c)) return &mesh->enabled;
        if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(c)) return &sprite->enabled;
        if (auto* particles = dynamic_cast<engine::ParticleSystemRenderer*>(c)) return &particles->enabled;
    }
    return nullptr;
}

// An object's own renderer wins over those of its children, and an inactive child is skipped with
// its whole branch. The flag's current value plays no part, so a renderer disabled by one call is
// found again by the next while the tree and its active states stay the same.
bool* FirstRendererFlag(engine::GameObject& go) {
    if (bool* flag = RendererFlag(go)) return flag;
    engine::Transform& t = go.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        engine::GameObject& child = t.GetChild(i)->gameObject();
        if (!child.activeSelf()) continue;
        if (bool* flag = FirstRendererFlag(child)) return flag;
    }
    return nullptr;
}

}  // namespace

bool SetFirstRendererEnabled(engine::GameObject& root, bool enabled) {
    bool* flag = FirstRendererFlag(root);
    if (!flag) return false;
    *flag = enabled;
    return true;
}

engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name) {
    engine::Transform& t = root.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        engine::GameObject& child = t.GetChild(i)->gameObject();
        if (child.destroyed()) continue;
        // The root itself is never compared. A child is tested before its own descendants, and its
        // whole branch before the next sibling.
        if (child.name() == name) return &child;
        if (engine::GameObject* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

engine::GameObject* MakeGlider(std::shared_ptr<const engine::Template>& cache, std::string_view path,
                               engine::Transform* parent, const glm::vec3& position) {
    // A failed load leaves the cache empty, so the next call tries again.
    if (!cache) cache = engine::Template::Load(path);  // logs when it cannot
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    engine::GameObject* glider = nullptr;
    if (cache) {
        // With a parent, `position` is ignored and placing the glider is left to the caller.
        glider = parent ? engine::Object::Instantiate(cache, parent) : engine::Object::Instantiate(cache, position, identity);
    }
    if (!glider) {
        engine::Log::Warnf("glider template {} not available; an empty stand-in glides instead", path);
        const std::size_t slash = path.rfind('/');
        glider = engine::GameObject::Create(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)),
                                            parent);
        if (!parent) glider->transform().SetPosition(position);
    }
    return glider;
}

engine::GameObject* MakePlayerBoostEffect(const WheelControl* wheel, std::string_view element) {
    GameControl* control = GameControl::inst();
    // Any wheel but the player's ends here without a log line, since that is an ordinary case; the
    // warnings below are for missing assets.
    if (!wheel || !control || control->_wheel == nullptr || static_cast<const WheelControl*>(control->_wheel) != wheel) {
        return nullptr;
    }
    AssetPrefabsManager* assets = AssetPrefabsManager::inst();
    if (!assets || !assets->perfectWheelEff) {
        engine::Log::Warnf("{}: no perfectWheelEff template in the AssetPrefabsManager; no boost effect", element);
        return nullptr;
    }
    engine::GameObject* tag = control->_wheel->_rankingName.get();
    if (!tag) {
        engine::Log::Warnf("{}: the player's wheel has no name tag to carry the boost effect", element);
        return nullptr;
    }
    engine::GameObject* eff = engine::Object::Instantiate(assets->perfectWheelEff, &tag->transform());
    if (eff) eff->transform().SetLocalPosition(glm::vec3(0.0f));
    return eff;
}

void SetAnimatorBool(engine::GameObject* root, std::string_view name) {
    if (!root) return;
    if (auto* animator = root->GetComponentInChildren<engine::Animator>(true)) animator->SetBool(name, true);
}

}  // namespace game
