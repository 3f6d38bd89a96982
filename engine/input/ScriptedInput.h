#pragma once
// ScriptedInput: the input source of headless runs. The script runner and the autoplay bot
// call it exactly as a finger or a key would act; what they do between two frames shows
// in the next frame's edges (a Press and a Release before one frame report both edges).
//   engine.SetInputSource(std::make_unique<ScriptedInput>());
#include <glm/vec2.hpp>

#include "engine/input/PointerInput.h"

namespace engine {

class ScriptedInput final : public PointerInput {
public:
    void Press() { events().PointerPressed(); }
    void Release() { events().PointerReleased(); }
    // A press and release of the device back key (Escape).
    void Back() { TapKey(KeyCode::Escape); }
    // A press and release of keypad minus.
    void KeypadMinus() { TapKey(KeyCode::KeypadMinus); }
    void PressKey(KeyCode key) { events().KeyPressed(key); }
    void ReleaseKey(KeyCode key) { events().KeyReleased(key); }
    // Pointer position in pixels from the bottom-left corner of the screen, y up.
    void SetPosition(glm::vec2 position) { events().PointerMoved(position); }

private:
    void TapKey(KeyCode key) {
        events().KeyPressed(key);
        events().KeyReleased(key);
    }
};

}  // namespace engine
