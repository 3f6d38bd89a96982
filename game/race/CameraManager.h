#pragma once
// CameraManager: the race scene's two cameras (the UI camera and the main 3D camera), for
// code that needs one of them by role. Registers itself as inst() when created.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace game {

class CameraManager : public engine::Behaviour {
public:
    // The live instance, or null.
    static CameraManager* inst() { return inst_; }

    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Camera> mainCamera;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline CameraManager* inst_ = nullptr;
};

}  // namespace game
