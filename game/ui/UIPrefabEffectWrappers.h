#pragma once
// UIPrefabEffectWrappers: a UI component ("PrefabEffectWrappers" of the package "Lobby")
// that hosts one instance of a particle effect template in its graph holder "gpHolder",
// scales it to the component's size and ends it after a set time, so windows place,
// size and play effects like any other UI element.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/ui/generated/UIPrefabEffectWrappersBase.h"

namespace engine::ui {
class GoWrapper;
}

namespace game {

class UIPrefabEffectWrappers : public UIPrefabEffectWrappersBase {
public:
    UIPrefabEffectWrappers();
    ~UIPrefabEffectWrappers() override;

    static std::unique_ptr<UIPrefabEffectWrappers> CreateInstance();
    void ConstructFromResource() override;

    // Stops what plays (hiding the component), then shows a new instance of the template
    // at `strPrefabPath` (a resource path, "Prefabs/Diamond_FX1"). After `durSec` seconds
    // the end step runs: with `autoRemove` it stops and hides, then `calleEnd` is called.
    // `standSize` is the template's reference size in UI pixels; (0, 0) only applies
    // fixRatio. Each Play starts its own end timer.
    void Play(std::string_view strPrefabPath, std::function<void()> calleEnd, float durSec, glm::vec2 standSize,
              bool autoRemove);
    void Play(std::shared_ptr<const engine::Template> objPrefab, std::function<void()> calleEnd, float durSec,
              glm::vec2 standSize, bool autoRemove);
    // Destroys the hosted instance (pending end timers stay); hides the component when
    // `hide` and it is not disposed.
    void Stop(bool hide);
    // The instance shown now, or null.
    engine::GameObject* FetchNativeObject() const;
    // Stop(false), forgets the template, cancels this component's end timers, disposes.
    void Dispose() override;

    std::string _strPath;              // template resource path, when played by path
    float _durSec = 0;                 // seconds from Play to the end step
    std::function<void()> calleeComplete;  // called by the end step; may be empty
    std::shared_ptr<const engine::Template> _objPrefab;  // the template; loaded from _strPath when null
    engine::Ref<engine::GameObject> _instPrefab;  // the instance shown now
    glm::vec2 _sizeStand{0, 0};        // template reference size, UI pixels; (0, 0): no fitting
    float fixRatio = 100;              // base scale of the instance (UI pixels per metre)
    bool _autoRemove = false;          // the end step stops and hides
    engine::ui::GoWrapper* _wrapper = nullptr;     // owned by gpHolder (or by this component without one)

private:
    void Show();
    void OnPlayEnd();

    std::unique_ptr<engine::ui::GoWrapper> ownWrapper_;  // only when the package has no "gpHolder"
};

}  // namespace game
