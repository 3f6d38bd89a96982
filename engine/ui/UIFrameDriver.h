#pragma once
// UIFrameDriver: the one place the UI is driven each frame. It keeps the root sized to the
// device screen, turns the engine's primary pointer into UI pointer events and advances
// the root's transitions and windows. Runs add it to a kept-alive object; its LateUpdate
// comes after game Updates and tweens and before the frame is drawn.
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"

namespace engine::ui {

class UIFrameDriver final : public Behaviour {
public:
    // Uses the unscaled frame time: a paused race (time scale 0) keeps its menus animating.
    void LateUpdate() override;

    // One UI frame of `dt` seconds: screen size from engine::Device, pointer edges and moves
    // from engine::Input (bottom-left pixels, y up, turned into top-left UI pixels), then
    // GRoot::Update(dt).
    void Step(float dt);

    // Pixels from the bottom-left of a screen `screenHeight` pixels tall -> UI root
    // coordinates (top-left origin, y down, divided by the content scale).
    static glm::vec2 PointerToUI(glm::vec2 pixels, float screenHeight, float contentScale);

private:
    glm::ivec2 screen_{0, 0};
    glm::vec2 lastPointer_{-1e9f, -1e9f};
};

}  // namespace engine::ui
