#pragma once
// Input: what game code asks of the input devices this frame, read from the engine's
// input source (a PointerInput: SDL devices or ScriptedInput). The primary pointer is
// mouse button 0 or the first touch. With no input source nothing is ever pressed.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

class Input {
public:
    // Only button 0 (the primary pointer) exists; other buttons are never pressed.
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButtonUp(int button);    // went up this frame
    static bool GetMouseButton(int button);      // held
    // Pointer position in pixels from the bottom-left corner of the screen (z is 0).
    static glm::vec3 mousePosition();
    static int touchCount();

    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);

    // Whether more than one finger is tracked (the game switches it off at start-up).
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace engine
