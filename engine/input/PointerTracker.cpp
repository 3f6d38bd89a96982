#include "engine/input/PointerTracker.h"

#include <algorithm>

#include <glm/common.hpp>

namespace engine {

void PointerTracker::SetScreen(glm::ivec2 pixels, glm::vec2 pixelsPerWindowUnit) {
    screen_ = glm::max(pixels, glm::ivec2(1, 1));
    scale_ = pixelsPerWindowUnit;
}

glm::vec2 PointerTracker::WindowToScreen(glm::vec2 windowPosition) const {
    const glm::vec2 p = windowPosition * scale_;
    const glm::vec2 last = glm::vec2(screen_ - glm::ivec2(1, 1));
    // Row 0 of the window is the top row of the screen: pixel row height-1 counted from below.
    return {std::clamp(p.x, 0.0f, last.x), std::clamp(last.y - p.y, 0.0f, last.y)};
}

glm::vec2 PointerTracker::NormalisedToScreen(glm::vec2 normalised) const {
    const glm::vec2 p = normalised * glm::vec2(screen_);
    const glm::vec2 last = glm::vec2(screen_ - glm::ivec2(1, 1));
    return {std::clamp(p.x, 0.0f, last.x), std::clamp(last.y - p.y, 0.0f, last.y)};
}

void PointerTracker::MouseButton(int button, bool down, glm::vec2 windowPosition, InputEvents& out) {
    if (button != 0 || down == mouseHeld_) return;
    mouseHeld_ = down;
    if (!hasPrimaryFinger_) {
        out.PointerMoved(WindowToScreen(windowPosition));
        // A finger holding the pointer keeps it held; the mouse only adds to the count.
        if (down) {
            out.PointerPressed();
        } else {
            out.PointerReleased();
        }
    }
    UpdateCount(out);
}

void PointerTracker::MouseMoved(glm::vec2 windowPosition, InputEvents& out) {
    if (!hasPrimaryFinger_) out.PointerMoved(WindowToScreen(windowPosition));
}

PointerTracker::Finger* PointerTracker::Find(std::int64_t id) {
    for (Finger& f : fingers_) {
        if (f.used && f.id == id) return &f;
    }
    return nullptr;
}

void PointerTracker::FingerDown(std::int64_t id, glm::vec2 normalised, bool multiTouch, InputEvents& out) {
    if (Find(id)) return;  // a repeated down of a finger already down
    auto slot = std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.used; });
    if (slot == fingers_.end()) return;  // more fingers than any phone tracks
    slot->id = id;
    slot->used = true;
    slot->counted = multiTouch || counted_ == 0;
    if (slot->counted) ++counted_;
    if (!hasPrimaryFinger_ && slot->counted) {
        hasPrimaryFinger_ = true;
        primaryFinger_ = id;
        out.PointerMoved(NormalisedToScreen(normalised));
        if (!mouseHeld_) out.PointerPressed();
    }
    UpdateCount(out);
}

void PointerTracker::FingerMoved(std::int64_t id, glm::vec2 normalised, InputEvents& out) {
    if (hasPrimaryFinger_ && id == primaryFinger_) out.PointerMoved(NormalisedToScreen(normalised));
}

void PointerTracker::FingerUp(std::int64_t id, glm::vec2 normalised, InputEvents& out) {
    Finger* f = Find(id);
    if (!f) return;
    if (f->counted) --counted_;
    *f = Finger{};
    if (hasPrimaryFinger_ && id == primaryFinger_) {
        // The pointer goes up with the first finger; a finger still down does not take over
        // (the pointer would jump across the screen).
        hasPrimaryFinger_ = false;
        out.PointerMoved(NormalisedToScreen(normalised));
        if (!mouseHeld_) out.PointerReleased();
    }
    UpdateCount(out);
}

void PointerTracker::Cancel(InputEvents& out) {
    const bool held = mouseHeld_ || hasPrimaryFinger_;
    fingers_.fill(Finger{});
    hasPrimaryFinger_ = false;
    counted_ = 0;
    mouseHeld_ = false;
    if (held) out.PointerReleased();
    UpdateCount(out);
}

void PointerTracker::UpdateCount(InputEvents& out) const { out.SetTouchCount(counted_ + (mouseHeld_ ? 1 : 0)); }

}  // namespace engine
