/*
 * Latches press and release edges as device events arrive, then hands them over once per sample.
 * Held state filters repeats, so an edge is recorded only on a real change.
 */
#include "engine/input/InputFrame.h"

namespace engine {

void InputEvents::PointerPressed() {
    if (held_) return;  // a second press without a release is the same press
    held_ = true;
    pressed_ = true;
}

void InputEvents::PointerReleased() {
    if (!held_) return;
    held_ = false;
    released_ = true;
}

void InputEvents::KeyPressed(KeyCode key) {
    const auto k = static_cast<std::size_t>(key);
    if (keyHeld_[k]) return;  // key repeat is not a new press
    keyHeld_[k] = true;
    keyPressed_[k] = true;
}

void InputEvents::KeyReleased(KeyCode key) {
    const auto k = static_cast<std::size_t>(key);
    if (!keyHeld_[k]) return;
    keyHeld_[k] = false;
    keyReleased_[k] = true;
}

void InputEvents::Sample(InputFrame& frame) {
    frame.pointerDown = pressed_;
    frame.pointerUp = released_;
    frame.pointerHeld = held_;
    frame.pointerPosition = position_;
    // With -1 the count follows held_: a press and release between samples gives both edges but
    // count 0.
    frame.touchCount = touchCount_ >= 0 ? touchCount_ : (held_ ? 1 : 0);
    frame.keyDown = keyPressed_;
    frame.keyUp = keyReleased_;
    frame.keyHeld = keyHeld_;
    // Only edges are cleared; held states, position and touch count carry into the next frame.
    pressed_ = false;
    released_ = false;
    keyPressed_.fill(false);
    keyReleased_.fill(false);
}

}  // namespace engine
