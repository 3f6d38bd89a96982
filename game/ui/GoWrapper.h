#pragma once
// GoWrapper: holds a game object (an effect instance) inside a UI graph holder. The holder
// owns the wrapper; destroying the wrapper destroys the game object it holds.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIDrawList.h"

namespace game {

class GoWrapper : public engine::ui::UINativeObject {
public:
    explicit GoWrapper(engine::GameObject* target) : target_(target) {}
    ~GoWrapper() override { SetTarget(nullptr); }
    GoWrapper(const GoWrapper&) = delete;
    GoWrapper& operator=(const GoWrapper&) = delete;

    // The hosted object, or null once it is gone.
    engine::GameObject* target() const { return target_.get(); }
    // Hosts `target` instead, destroying the object held until now.
    void SetTarget(engine::GameObject* target) {
        if (engine::GameObject* old = target_.get(); old && old != target) engine::Object::Destroy(old);
        target_ = target;
    }

private:
    engine::Ref<engine::GameObject> target_;
};

}  // namespace game
