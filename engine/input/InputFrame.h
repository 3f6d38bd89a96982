#pragma once
// InputFrame: what the input devices did in one frame, as the Input facade reports it.
// InputEvents: the raw presses, releases and key hits gathered between two samples; both
// the SDL source and the scripted source feed one, so edges mean the same for both.
#include <array>
#include <cstddef>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

struct InputFrame {
    bool pointerDown = false;    // the primary pointer went down during this frame
    bool pointerUp = false;      // ... went up during this frame
    bool pointerHeld = false;    // ... is down at the end of the sample
    glm::vec2 pointerPosition{0.0f, 0.0f};  // pixels from the bottom-left corner, y up
    int touchCount = 0;          // fingers down (mouse: 1 while the button is held)
    std::array<bool, kKeyCodeCount> keyDown{};  // went down during this frame
    std::array<bool, kKeyCodeCount> keyUp{};    // went up during this frame
    std::array<bool, kKeyCodeCount> keyHeld{};  // down at the end of the sample
};

// Raw device happenings between two samples, in the order they came.
class InputEvents {
public:
    void PointerPressed();
    void PointerReleased();
    void PointerMoved(glm::vec2 position) { position_ = position; }
    void KeyPressed(KeyCode key);
    void KeyReleased(KeyCode key);
    // The number of fingers on the screen (touch devices; the mouse counts as one).
    void SetTouchCount(int count) { touchCount_ = count; }

    // Folds the events since the last call into `frame` and starts gathering again. A press
    // and a release between two samples report both edges; the held state is the last one.
    void Sample(InputFrame& frame);

private:
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    glm::vec2 position_{0.0f, 0.0f};
    int touchCount_ = -1;  // -1: follow the held state (0 or 1)
    std::array<bool, kKeyCodeCount> keyHeld_{};
    std::array<bool, kKeyCodeCount> keyPressed_{};
    std::array<bool, kKeyCodeCount> keyReleased_{};
};

}  // namespace engine
