/*
 * Resizes the root, feeds it the mouse as pointer events and then advances it, in that order, once
 * per LateUpdate. screen_ and lastPointer_ remember the previous frame, so a resize or a Move is
 * sent only on change. The size comes first because the pointer conversion reads the root's
 * content scale.
 */
#include "engine/ui/UIFrameDriver.h"

#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/GRoot.h"

namespace engine::ui {

void UIFrameDriver::LateUpdate() { Step(Time::unscaledDeltaTime()); }

// With height 1080 and scale 2, pixel (200, 100) becomes (100, 490).
glm::vec2 UIFrameDriver::PointerToUI(glm::vec2 pixels, float screenHeight, float contentScale) {
    return glm::vec2(pixels.x, screenHeight - pixels.y) / contentScale;
}

void UIFrameDriver::Step(float dt) {
    GRoot& root = GRoot::inst();
    const glm::ivec2 screen{Device::screenWidth(), Device::screenHeight()};
    if (screen != screen_ && screen.x > 0 && screen.y > 0) {
        root.SetScreenSize(static_cast<float>(screen.x), static_cast<float>(screen.y));
        screen_ = screen;
    }

    const glm::vec3 mouse = Input::mousePosition();
    const glm::vec2 at = PointerToUI({mouse.x, mouse.y}, static_cast<float>(screen_.y), root.contentScaleFactor());
    if (at != lastPointer_) {
        root.OnPointer(PointerAction::Move, at);
        lastPointer_ = at;
    }
    // A press and a release inside one frame: the held state says which came first.
    const bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
    // Held at the end means an old press ended before a new one began.
    if (down && up && Input::GetMouseButton(0)) {
        root.OnPointer(PointerAction::Up, at);
        root.OnPointer(PointerAction::Down, at);
    } else {
        if (down) root.OnPointer(PointerAction::Down, at);
        if (up) root.OnPointer(PointerAction::Up, at);
    }
    root.Update(dt);
}

}  // namespace engine::ui
