/*
 * Plays one effect instance at a time inside a UI component and runs an end step after a set
 * duration. Both Play overloads stop the current effect, store the new settings and go through
 * Show, which creates and scales the instance, hands it to a wrapper and starts the timer. The
 * wrapper owns the instance, and the graph holder, or this component when there is no holder, owns
 * the wrapper. Stop releases that chain, and OnPlayEnd calls it when autoRemove is set.
 */
#include "game/ui/UIPrefabEffectWrappers.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/GGraph.h"
#include "game/framework/Callback.h"
#include "game/framework/TimeManager.h"
#include "engine/ui/GoWrapper.h"
#include "game/ui/TypedComponent.h"

namespace game {

UIPrefabEffectWrappers::UIPrefabEffectWrappers() = default;

UIPrefabEffectWrappers::~UIPrefabEffectWrappers() {
    // Freed without Dispose (its parent went away): no end timer may call into it later.
    TimeManager::Remove(Callback::Of(this, &UIPrefabEffectWrappers::OnPlayEnd), true);
}

std::unique_ptr<UIPrefabEffectWrappers> UIPrefabEffectWrappers::CreateInstance() {
    return CreateTypedInstance<UIPrefabEffectWrappers>();
}

void UIPrefabEffectWrappers::ConstructFromResource() { UIPrefabEffectWrappersBase::ConstructFromResource(); }

void UIPrefabEffectWrappers::Play(std::string_view strPrefabPath, std::function<void()> calleEnd, float durSec,
                                  glm::vec2 standSize, bool autoRemove) {
    Stop(true);
    _strPath = std::string(strPrefabPath);
    // Without this, Show would find the template of the previous play and never load the new path.
    _objPrefab = nullptr;
    calleeComplete = std::move(calleEnd);
    _durSec = durSec;
    _sizeStand = standSize;
    _autoRemove = autoRemove;
    Show();
}

void UIPrefabEffectWrappers::Play(std::shared_ptr<const engine::Template> objPrefab, std::function<void()> calleEnd,
                                  float durSec, glm::vec2 standSize, bool autoRemove) {
    Stop(true);
    _objPrefab = std::move(objPrefab);
    calleeComplete = std::move(calleEnd);
    _durSec = durSec;
    _sizeStand = standSize;
    _autoRemove = autoRemove;
    Show();
}

void UIPrefabEffectWrappers::Show() {
    SetVisible(true);
    if (!_objPrefab) _objPrefab = engine::Template::Load(_strPath);  // logs when it cannot
    if (gpHolder) gpHolder->SetVisible(true);
    engine::GameObject* instance = _objPrefab ? engine::Object::Instantiate(_objPrefab) : nullptr;
    _instPrefab = instance;
    if (instance) {
        // Stretches the effect from its reference size to the component's size: 200 x 50 with a
        // standSize of 100 x 100 and a fixRatio of 100 gives a scale of (200, 50, 100). Unless
        // standSize is (0, 0), both of its parts must be nonzero because they are divisors.
        const glm::vec3 scale = _sizeStand == glm::vec2(0, 0)
                                    ? glm::vec3(fixRatio)
                                    : glm::vec3(width() / _sizeStand.x * fixRatio, height() / _sizeStand.y * fixRatio, fixRatio);
        instance->transform().SetLocalScale(scale);
        if (_wrapper) {
            _wrapper->SetTarget(instance);
        } else {
            auto wrapper = std::make_unique<engine::ui::GoWrapper>(instance);
            // The raw pointer is taken before the move below, which leaves the local unique_ptr
            // empty.
            _wrapper = wrapper.get();
            if (gpHolder) {
                gpHolder->SetNativeObject(std::move(wrapper));
            } else {
                engine::Log::Warn("@UIPrefabEffectWrappers no gpHolder in " + name + ": the effect is not shown in the UI");
                ownWrapper_ = std::move(wrapper);
            }
        }
    }
    // The timer starts even when no instance could be made, so the caller's completion callback
    // still runs.
    TimeManager::Add(_durSec, Callback::Of(this, &UIPrefabEffectWrappers::OnPlayEnd), false, this);
}

void UIPrefabEffectWrappers::OnPlayEnd() {
    // With autoRemove the instance is gone and the component hidden before the callback runs;
    // otherwise the effect stays until the next Play, Stop or Dispose.
    if (_autoRemove) Stop(true);
    if (calleeComplete) calleeComplete();
}

void UIPrefabEffectWrappers::Stop(bool hide) {
    if (_wrapper) {
        // The comparison leaves alone a native object that something else has put into the holder
        // since.
        if (gpHolder && gpHolder->nativeObject() == _wrapper) gpHolder->SetNativeObject(nullptr);
        ownWrapper_.reset();
        _wrapper = nullptr;  // the wrapper destroyed the instance with itself
    }
    _instPrefab = nullptr;
    if (!isDisposed() && hide) SetVisible(false);
}

engine::GameObject* UIPrefabEffectWrappers::FetchNativeObject() const { return _instPrefab.get(); }

void UIPrefabEffectWrappers::Dispose() {
    if (isDisposed()) return;
    // Stop has to come before the base class disposes, while the holder can still release the
    // wrapper.
    Stop(false);
    _objPrefab = nullptr;
    TimeManager::Remove(Callback::Of(this, &UIPrefabEffectWrappers::OnPlayEnd), true);
    UIPrefabEffectWrappersBase::Dispose();
}

}  // namespace game
