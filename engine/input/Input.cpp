/*
 * Answers static input queries by looking up the current engine's source on each call and reading
 * its latest frame. Nothing is stored here, so answers change only when that source samples again
 * or is replaced.
 */
#include "engine/input/Input.h"

#include <cstddef>

#include "engine/core/Engine.h"
#include "engine/input/PointerInput.h"

namespace engine {
namespace {

PointerInput* Source() {
    Engine* e = Engine::Current();
    // A null or non-PointerInput source also gives null here.
    return e ? dynamic_cast<PointerInput*>(e->input()) : nullptr;
}

const InputFrame& Frame() {
    // Static because a reference to it is returned; its default values read as nothing pressed,
    // position (0, 0).
    static const InputFrame kNothing;
    const PointerInput* s = Source();
    return s ? s->frame() : kNothing;
}

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && Frame().pointerDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Frame().pointerUp; }
bool Input::GetMouseButton(int button) { return button == 0 && Frame().pointerHeld; }

glm::vec3 Input::mousePosition() {
    const glm::vec2 p = Frame().pointerPosition;
    return {p.x, p.y, 0.0f};
}

int Input::touchCount() { return Frame().touchCount; }

bool Input::GetKeyDown(KeyCode key) { return Frame().keyDown[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Frame().keyUp[Index(key)]; }
bool Input::GetKey(KeyCode key) { return Frame().keyHeld[Index(key)]; }

bool Input::multiTouchEnabled() {
    const PointerInput* s = Source();
    // True matches PointerInput's own default.
    return s ? s->multiTouchEnabled() : true;
}

void Input::SetMultiTouchEnabled(bool enabled) {
    if (PointerInput* s = Source()) s->SetMultiTouchEnabled(enabled);
}

}  // namespace engine
