#include "engine/sdl/SdlInput.h"

#include <optional>

#include <SDL.h>

#include "engine/sdl/SdlWindow.h"

namespace engine {
namespace {

std::optional<KeyCode> KeyOf(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // Android's back key arrives as AC_BACK
        case SDL_SCANCODE_KP_MINUS: return KeyCode::KeypadMinus;
        default: return std::nullopt;
    }
}

// SDL numbers mouse buttons from 1 (left); the engine's primary pointer is button 0.
int EngineButton(Uint8 sdlButton) { return static_cast<int>(sdlButton) - SDL_BUTTON_LEFT; }

}  // namespace

SdlInput::SdlInput(SdlWindow& window) : window_(window) {
    pending_.reserve(64);
    listener_ = window_.AddEventListener([this](const SDL_Event& event) {
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_WINDOWEVENT: pending_.push_back(event); break;
            default: break;
        }
    });
}

SdlInput::~SdlInput() { window_.RemoveEventListener(listener_); }

void SdlInput::Gather() {
    // Screen pixels are the drawable's; mouse positions come in window units.
    int pixelsW = 0;
    int pixelsH = 0;
    window_.DrawableSize(pixelsW, pixelsH);
    int windowW = 0;
    int windowH = 0;
    if (window_.handle()) SDL_GetWindowSize(window_.handle(), &windowW, &windowH);
    const glm::vec2 scale = windowW > 0 && windowH > 0
                                ? glm::vec2(static_cast<float>(pixelsW) / static_cast<float>(windowW),
                                            static_cast<float>(pixelsH) / static_cast<float>(windowH))
                                : glm::vec2(1.0f, 1.0f);
    tracker_.SetScreen({pixelsW, pixelsH}, scale);
    for (const SDL_Event& event : pending_) Handle(event);
    pending_.clear();
}

void SdlInput::Handle(const SDL_Event& event) {
    InputEvents& out = events();
    switch (event.type) {
        // SDL also reports each touch as a mouse event (which == SDL_TOUCH_MOUSEID); the
        // finger events already carry it.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            tracker_.MouseButton(EngineButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN,
                                 {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, out);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            tracker_.MouseMoved({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, out);
            break;
        // ...and the other way round, where the platform turns mouse clicks into touches
        // (touchId SDL_MOUSE_TOUCHID): the mouse events already carry those.
        case SDL_FINGERDOWN:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            tracker_.FingerDown(event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y}, multiTouchEnabled(), out);
            break;
        case SDL_FINGERMOTION:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            tracker_.FingerMoved(event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y}, out);
            break;
        case SDL_FINGERUP:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            tracker_.FingerUp(event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y}, out);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const std::optional<KeyCode> key = KeyOf(event.key.keysym.scancode);
            if (!key) break;
            if (event.type == SDL_KEYDOWN) {
                out.KeyPressed(*key);
            } else {
                out.KeyReleased(*key);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // A window that lost focus never hears the release of what was held.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                tracker_.Cancel(out);
                for (std::size_t k = 0; k < kKeyCodeCount; ++k) out.KeyReleased(static_cast<KeyCode>(k));
            }
            break;
        default: break;
    }
}

}  // namespace engine
