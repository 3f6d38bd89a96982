#pragma once
// PointerTracker: turns a window's raw mouse and finger happenings into the primary pointer
// of InputEvents. The primary pointer is mouse button 0 or the first finger down; other
// fingers only add to the touch count, and with multi-touch off they are not counted at all.
// Positions come in window coordinates (top-left origin, y down) and leave in screen pixels
// from the bottom-left corner, y up. Plain values only, so the SDL input source stays a
// thin event switch and this part is tested without a window.
#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/input/InputFrame.h"

namespace engine {

class PointerTracker {
public:
    // Screen size in pixels, and how many screen pixels one window unit of a mouse position
    // is (2 on a high-density screen whose drawable is twice the window size).
    void SetScreen(glm::ivec2 pixels, glm::vec2 pixelsPerWindowUnit = {1.0f, 1.0f});
    glm::ivec2 screen() const { return screen_; }

    // Mouse button `button` (0 = primary) at a window position; other buttons are ignored.
    void MouseButton(int button, bool down, glm::vec2 windowPosition, InputEvents& out);
    void MouseMoved(glm::vec2 windowPosition, InputEvents& out);

    // A finger `id` at a position normalised to the window (0..1, top-left origin).
    void FingerDown(std::int64_t id, glm::vec2 normalised, bool multiTouch, InputEvents& out);
    void FingerMoved(std::int64_t id, glm::vec2 normalised, InputEvents& out);
    void FingerUp(std::int64_t id, glm::vec2 normalised, InputEvents& out);

    // Lets go of everything (focus lost: the release would never come).
    void Cancel(InputEvents& out);

    int fingersDown() const { return counted_; }

    // Window coordinates (top-left origin) to screen pixels from the bottom-left corner,
    // clamped to the screen.
    glm::vec2 WindowToScreen(glm::vec2 windowPosition) const;
    glm::vec2 NormalisedToScreen(glm::vec2 normalised) const;

private:
    static constexpr std::size_t kMaxFingers = 10;
    struct Finger {
        std::int64_t id = 0;
        bool used = false;
        bool counted = false;  // with multi-touch off, only the first finger is
    };
    Finger* Find(std::int64_t id);
    void UpdateCount(InputEvents& out) const;

    glm::ivec2 screen_{1, 1};
    glm::vec2 scale_{1.0f, 1.0f};
    std::array<Finger, kMaxFingers> fingers_{};
    bool hasPrimaryFinger_ = false;
    std::int64_t primaryFinger_ = 0;
    int counted_ = 0;
    bool mouseHeld_ = false;
};

}  // namespace engine
