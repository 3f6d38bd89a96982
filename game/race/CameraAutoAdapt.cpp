/*
 * Widens an orthographic camera once at start so that the design width fits the screen, never
 * shrinking its size.
 */
#include "game/race/CameraAutoAdapt.h"

#include "engine/device/Device.h"
#include "engine/render/Camera.h"

namespace game {

// The size is half the visible height: width 10, aspect 0.5 and size 5 show only 5 across, so the
// result is 10.
float CameraAutoAdapt::FittedSize(float width, float aspect, float size) {
    if (aspect <= 0.0f) return size;
    if (width > aspect * 2.0f * size) return width / aspect * 0.5f;
    return size;
}

void CameraAutoAdapt::Start() {
    auto* camera = GetComponent<engine::Camera>();
    const int h = engine::Device::screenHeight();
    if (!camera || h <= 0) return;
    const float aspect = static_cast<float>(engine::Device::screenWidth()) / static_cast<float>(h);
    camera->orthographicSize = FittedSize(designWidth, aspect, camera->orthographicSize);
}

}  // namespace game
