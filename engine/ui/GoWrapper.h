#pragma once
// GoWrapper: a graph holder's native object that hosts a game object (typically a particle
// effect instance) drawn inside the UI at the holder's place. The wrapper owns the object:
// replacing it or destroying the wrapper destroys the object held.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/HostedLayer.h"
#include "engine/ui/UIDrawList.h"

namespace engine::ui {

// Layer given to a hosted object's root: the 3D scene pass skips such roots (and all below
// them); the renderer draws them only where their holder's draw item is met in the UI.
constexpr int kUiHostedLayer = kHostedLayer;

class GoWrapper : public UINativeObject {
public:
    explicit GoWrapper(GameObject* target) { SetTarget(target); }
    ~GoWrapper() override { SetTarget(nullptr); }
    GoWrapper(const GoWrapper&) = delete;
    GoWrapper& operator=(const GoWrapper&) = delete;

    // The hosted object, or null once it is gone.
    GameObject* target() const { return target_.get(); }
    // Hosts `target` instead (moving it to kUiHostedLayer), destroying the object held until now.
    void SetTarget(GameObject* target) {
        if (GameObject* old = target_.get(); old && old != target) Object::Destroy(old);
        target_ = target;
        if (target) target->SetLayer(kUiHostedLayer);
    }

private:
    Ref<GameObject> target_;
};

}  // namespace engine::ui
